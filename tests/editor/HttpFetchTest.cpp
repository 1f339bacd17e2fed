// HttpFetch against a real server on 127.0.0.1: what counts as read, and every way a
// read fails without handing out part of a body.

#include "../support/TestHttpServer.h"

#include "editor/HttpFetch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendLittleEndian(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// A gzip member around zlib's deflate stream (qCompress adds a length and a zlib frame).
QByteArray gzip(const QByteArray& plain) {
    const QByteArray zlib = qCompress(plain, 9);
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out += zlib.mid(6, zlib.size() - 10);
    appendLittleEndian(out, crc32(plain));
    appendLittleEndian(out, quint32(plain.size()));
    return out;
}

} // namespace

TEST(HttpFetch, ReadsWholeBodiesWithTheirCharsetAndEveryByte) {
    TestHttpServer server;
    static const char kGbk[] = "var s = '\xC4\xE3\xBA\xC3';\0tail";
    const QByteArray gbk(kGbk, sizeof kGbk - 1);
    server.route("/gbk.js", TestResponse::text(gbk, "text/javascript; Charset=\"GBK\""));
    server.route("/empty.js", TestResponse::text({}));

    FetchResult r = HttpFetch::fetch(server.url("/gbk.js"));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, gbk); // the NUL and what follows it too
    EXPECT_EQ(r.charset, QByteArray("gbk"));
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(server.lastUserAgent(), QByteArray(HttpFetch::kUserAgent));

    // An empty 200 is a successful read of nothing; the caller decides what that means.
    r = HttpFetch::fetch(server.url("/empty.js"));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_TRUE(r.charset.isEmpty());
}

TEST(HttpFetch, FollowsAtMostTenRedirects) {
    TestHttpServer server;
    server.route("/final.js", TestResponse::text("var done = 1;"));
    // /hop/N points at /hop/N-1, /hop/0 at the script; relative and absolute targets mixed.
    for (int i = 0; i <= 11; ++i) {
        const QByteArray next =
            i == 0 ? QByteArray("/final.js") : "/hop/" + QByteArray::number(i - 1);
        server.route(
            "/hop/" + QByteArray::number(i),
            TestResponse::redirect(i % 2 ? server.url(next).toLatin1() : next, i % 3 ? 302 : 301));
    }
    server.route("/loop", TestResponse::redirect("/loop"));
    server.route("/to-file", TestResponse::redirect("file:///etc/passwd"));

    FetchResult r = HttpFetch::fetch(server.url("/hop/2"));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, QByteArray("var done = 1;"));
    EXPECT_EQ(r.finalUrl, QUrl(server.url("/final.js")));

    // /hop/9 takes exactly ten redirects; /hop/10 one too many.
    EXPECT_TRUE(HttpFetch::fetch(server.url("/hop/9")).ok);
    r = HttpFetch::fetch(server.url("/hop/10"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("重定向超过 10 次"));

    const qsizetype before = server.requests().size();
    r = HttpFetch::fetch(server.url("/loop"));
    EXPECT_EQ(r.error, QStringLiteral("重定向超过 10 次"));
    EXPECT_EQ(server.requests().size() - before, 11);

    r = HttpFetch::fetch(server.url("/to-file"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("重定向到了不能读取的地址：")))
        << r.error.toStdString();
}

TEST(HttpFetch, OnlyHttpAndHttpsAddressesAreRead) {
    for (const char* address : {"file:///etc/hostname", "/etc/hostname", "ftp://127.0.0.1/a.js",
                                "javascript:alert(1)", "", "http://", "127.0.0.1/a.js"}) {
        const FetchResult r = HttpFetch::fetch(QString::fromUtf8(address));
        EXPECT_FALSE(r.ok) << address;
        EXPECT_EQ(r.error, QStringLiteral("只能读取 http 或 https 地址")) << address;
        EXPECT_EQ(r.status, 0);
    }
    EXPECT_TRUE(HttpFetch::readableUrl(QStringLiteral("HTTPS://example.com/x.js")));

    // A refused address followed at once by a good one: only the good one's ending counts.
    TestHttpServer server;
    server.route("/a.js", TestResponse::text("a"));
    HttpFetch reader;
    reader.start(QStringLiteral("/etc/hostname"));
    const FetchResult r = reader.run(server.url("/a.js"));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, QByteArray("a"));
}

TEST(HttpFetch, ReportsProgressAndCanBeStopped) {
    TestHttpServer server;
    TestResponse slow = TestResponse::text(QByteArray(4000, 'x'));
    slow.pieceBytes = 500;
    slow.pieceDelayMs = 30;
    server.route("/slow", slow);
    TestResponse slower = slow;
    slower.pieceDelayMs = 200;
    server.route("/slower", slower);

    HttpFetch reader;
    QList<QPair<qint64, qint64>> steps;
    QObject::connect(&reader, &HttpFetch::progress,
                     [&](qint64 got, qint64 total) { steps << qMakePair(got, total); });
    FetchResult r = reader.run(server.url("/slow"));
    ASSERT_TRUE(r.ok);
    ASSERT_GE(steps.size(), 2);
    EXPECT_EQ(steps.last(), qMakePair(qint64(4000), qint64(4000)));
    for (qsizetype i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i].first, steps[i - 1].first);

    // "停止" after the first piece: a failure, no body, and the reader can read again.
    QObject::connect(&reader, &HttpFetch::progress, &reader, [&] { reader.stop(); });
    r = reader.run(server.url("/slower"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("已停止"));
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_FALSE(reader.isRunning());
    reader.disconnect();
    EXPECT_TRUE(reader.run(server.url("/slow")).ok);
}

TEST(HttpFetch, HttpsNeedsACertificateThatIsTrusted) {
    QFile certFile(QStringLiteral(VEXO_TEST_DATA "/tls/localhost.crt"));
    QFile keyFile(QStringLiteral(VEXO_TEST_DATA "/tls/localhost.key"));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate cert(&certFile, QSsl::Pem);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(cert);
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    TestHttpServer server(tls);
    server.route("/a.js", TestResponse::text("var secure = 1;"));
    ASSERT_TRUE(server.url("/a.js").startsWith(QStringLiteral("https://")));

    // A self-signed certificate that nothing vouches for is refused.
    FetchResult r = HttpFetch::fetch(server.url("/a.js"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("SSL 握手失败"));
    EXPECT_TRUE(r.body.isEmpty());

    // Once it is trusted, the same address reads.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(cert);
    QSslConfiguration::setDefaultConfiguration(trusting);
    r = HttpFetch::fetch(server.url("/a.js"));
    QSslConfiguration::setDefaultConfiguration(saved);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, QByteArray("var secure = 1;"));
}

// Every failed read ends with its reason and hands out no part of a body; hostile servers
// end too, with the memory they can make the reader hold bounded.
TEST(HttpFetch, FailedReadsSayWhyAndHandOutNoBody) {
    constexpr qint64 kMiB = 1024 * 1024;
    TestResponse serverError = TestResponse::text("<h1>Server Error</h1>", "text/html");
    serverError.status = 500;
    TestResponse notModified; // a redirect status without a target: no read
    notModified.status = 304;
    TestResponse stall = TestResponse::text(QByteArray(100, 'a'));
    stall.stallAfter = 10;
    TestResponse cut = TestResponse::text(QByteArray(50, 'b'));
    cut.declaredLength = 100; // the server closes after 50 of the 100 bytes it announced
    TestResponse huge;        // announces more than the cap and sends nothing
    huge.declaredLength = HttpFetch::kMaxBytes + 1;
    huge.stallAfter = 0;
    TestResponse unannounced = TestResponse::text(QByteArray(5000, 'c'));
    unannounced.declaredLength = -2;
    TestResponse drip = TestResponse::text(QByteArray(400, 'd')); // a byte every 20 ms
    drip.pieceBytes = 1;
    drip.pieceDelayMs = 20;
    TestResponse hugeHeader = TestResponse::text("var a = 1;");
    hugeHeader.headerPadding = 20 * kMiB;
    TestResponse flood;
    flood.chunkedFlood = 1024 * kMiB;
    // Far more than the 40:1 Qt refuses by itself, and past its 10 MiB threshold.
    const QByteArray wellPacked = QByteArray("var padding = 0;\n").repeated(800000);
    TestResponse packed = TestResponse::text(gzip(wellPacked), "text/javascript");
    packed.headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));
    TestResponse bomb = TestResponse::text(gzip(QByteArray(40 * kMiB, '\0')));
    bomb.headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));

    const struct {
        const char* name;
        TestResponse response;
        const char* path = "/x"; // nullptr: a port nothing listens on
        int stallMs = HttpFetch::kStallTimeoutMs;
        int overallMs = 60000; // a stall not noticed fails in a minute, not ten
        qint64 cap = HttpFetch::kMaxBytes;
        const char* error = "";  // the reason or its start; empty: read whole
        bool wholeReason = true; // the reason is all of the error
        qint64 bodySize = 0;     // of a whole read
    } cases[] = {
        {.name = "404", .response = {}, .path = "/missing.js", .error = "HTTP 404"},
        {.name = "500", .response = serverError, .error = "HTTP 500"},
        {.name = "304", .response = notModified, .error = "HTTP 304"},
        {.name = "refused", .response = {}, .path = nullptr, .error = "连接被拒绝"},
        {.name = "stall",
         .response = stall,
         .stallMs = 300,
         .error = "读取超时：0.3 秒没有收到数据"},
        {.name = "cut", .response = cut, .error = "", .wholeReason = false},
        // The announced length alone is enough to refuse, long before any stall time-out.
        {.name = "huge", .response = huge, .stallMs = 20000, .error = "内容超过 64 MiB 上限"},
        // A body without a length is counted as it comes.
        {.name = "unannounced",
         .response = unannounced,
         .cap = 4096,
         .error = "内容超过",
         .wholeReason = false},
        {.name = "unannounced within the cap",
         .response = unannounced,
         .cap = 5000,
         .bodySize = 5000},
        {.name = "drip",
         .response = drip,
         .stallMs = 5000,
         .overallMs = 300,
         .error = "读取超时：0.3 秒内没有读完"},
        {.name = "header stall",
         .response = hugeHeader,
         .stallMs = 300,
         .error = "读取超时：0.3 秒内没有收到完整的响应头"},
        {.name = "flood", .response = flood, .cap = 16 * kMiB, .error = "内容超过 16 MiB 上限"},
        {.name = "packed", .response = packed, .bodySize = wellPacked.size()},
        {.name = "bomb", .response = bomb, .cap = 4 * kMiB, .error = "内容超过 4 MiB 上限"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        server.route("/x", c.response);
        QString address = c.path ? server.url(c.path) : QString();
        if (!c.path) {
            QTcpServer probe; // a port that was free a moment ago and has no listener now
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            address = QStringLiteral("http://127.0.0.1:%1/a.js").arg(probe.serverPort());
        }
        HttpFetch reader;
        // A reader that is busy for a while after the first bytes: whatever Qt takes from
        // the socket meanwhile sits in memory.
        bool paused = false;
        QObject::connect(&reader, &HttpFetch::progress, [&] {
            if (c.response.chunkedFlood > 0 && !std::exchange(paused, true))
                QThread::msleep(500);
        });
        reader.setStallTimeout(c.stallMs);
        reader.setOverallTimeout(c.overallMs);
        reader.setMaxBytes(c.cap);
        const FetchResult r = reader.run(address);
        if (c.bodySize) {
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(r.body.size(), c.bodySize);
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_FALSE(r.error.isEmpty());
        if (c.wholeReason) {
            EXPECT_EQ(r.error, QString::fromUtf8(c.error));
        } else {
            EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.error))) << r.error.toStdString();
        }
        if (c.path && QByteArray(c.path) == "/missing.js") {
            EXPECT_EQ(r.status, 404);
        }
        // Reading stops at the cap: the server got rid of little more than that and what
        // the sockets hold, not the whole flood.
        if (c.response.chunkedFlood > 0) {
            EXPECT_LT(server.floodBytesSent(), c.cap + 48 * kMiB) << server.floodBytesSent();
        }
    }
}

TEST(HttpFetch, SendsItsNameAndTheAddressCredentialsOnlyToTheirOwnHost) {
    TestHttpServer home;
    TestHttpServer elsewhere; // another port: another origin
    home.route("/x?token=abc", TestResponse::redirect("/y"));
    home.route("/y", TestResponse::redirect(elsewhere.url("/z").toLatin1()));
    elsewhere.route("/z", TestResponse::text("var z = 1;"));
    home.route("/plain", TestResponse::text("var p = 1;"));

    const QString address =
        QStringLiteral("http://alice:s3cret@127.0.0.1:%1/x?token=abc").arg(home.port());
    const FetchResult r = HttpFetch::fetch(address);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, QByteArray("var z = 1;"));
    EXPECT_FALSE(r.finalUrl.toString().contains(QLatin1String("s3cret")));
    // The home host, after its own redirect, still gets them; alice:s3cret in Base64.
    EXPECT_TRUE(home.lastHeaders().contains("Authorization: Basic YWxpY2U6czNjcmV0"))
        << home.lastHeaders().join('|').constData();
    EXPECT_EQ(home.lastUserAgent(), QByteArray(HttpFetch::kUserAgent));
    const QByteArray seen = elsewhere.lastHeaders().join('\n');
    EXPECT_EQ(elsewhere.lastUserAgent(), QByteArray(HttpFetch::kUserAgent));
    for (const char* secret : {"s3cret", "YWxpY2U6czNjcmV0", "token", "Authorization"})
        EXPECT_FALSE(seen.contains(secret)) << secret << " in " << seen.constData();

    // No credentials in the address: none sent.
    ASSERT_TRUE(HttpFetch::fetch(home.url("/plain")).ok);
    EXPECT_FALSE(home.lastHeaders().join('\n').contains("Authorization"));
}
