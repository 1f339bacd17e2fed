#include "tools/FormatScript.h"

#include <algorithm>

namespace {
// Where the next "\n    " starts at or after `from`, or -1.
qsizetype nextBreak(QStringView text, qsizetype from) {
    const QLatin1String indent("    ");
    for (;;) {
        from = text.indexOf(QLatin1Char('\n'), from);
        if (from < 0 || text.sliced(from + 1).startsWith(indent))
            return from;
        ++from;
    }
}
} // namespace

QString fixLineBreaks(QString formatted) {
    // In place, one pass: each "\n    " (5 characters) becomes "\r\n" (2), so the write
    // position never passes the read position. A megabyte of layout has tens of thousands
    // of breaks, where a general replace spends several milliseconds.
    qsizetype from = nextBreak(formatted, 0);
    if (from < 0)
        return formatted;
    QChar* text = formatted.data(); // detached first, so the view reads the same buffer
    const QStringView view(formatted);
    qsizetype write = from;
    while (from >= 0) {
        text[write++] = QLatin1Char('\r');
        text[write++] = QLatin1Char('\n');
        const qsizetype rest = from + 5;
        from = nextBreak(view, rest);
        const qsizetype end = from < 0 ? view.size() : from;
        std::copy(text + rest, text + end, text + write);
        write += end - rest;
    }
    formatted.truncate(write);
    return formatted;
}

ToolResult FormatScript(const QString& source) {
    const QString none;
    ToolResult r = callCarried(CarriedScripts::beautifier(), QStringLiteral("format"),
                               {Variant::fromString(source), Variant::fromString(none),
                                Variant::fromString(none), Variant::fromString(none),
                                Variant::fromString(none)},
                               QStringLiteral("格式化程序没有返回文本"));
    if (r.ok)
        r.text = fixLineBreaks(std::move(r.text));
    return r;
}
