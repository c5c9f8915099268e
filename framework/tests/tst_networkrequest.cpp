#include "HttpTestServer.h"
#include "LogCapture.h"
#include "NetworkRequest.h"
#include "NetworkRequestHeaders.h"
#include "RepeatedDeflate.h"
#include "ResidentMemory.h"
#include "TestEngine.h"
#include "TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using ReadyState = NetworkRequest::ReadyState;

namespace {

// A peer on 127.0.0.1 that answers every request with `size` bytes of "a", or with a body that never
// ends when the size is negative, written as fast as the connection takes it. With an encoding, the
// body is those bytes compressed so (gzip or deflate), sent with its Content-Encoding; the request's
// own headers are kept.
class BodyServer : public QTcpServer
{
public:
    BodyServer(qint64 size, bool declared, const QByteArray &encoding = QByteArray())
        : m_size(size)
        , m_declared(declared)
        , m_encoding(encoding)
    {
        if (!encoding.isEmpty()) {
            const RepeatedDeflate compressed('a', size);
            m_body = encoding == "gzip" ? compressed.gzip() : compressed.zlib();
            m_size = m_body.size();
        }
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                serve(socket);
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/body").arg(serverPort()); }
    QByteArray lastRequest() const { return m_lastRequest; }

private:
    void serve(QTcpSocket *socket)
    {
        auto request = std::make_shared<QByteArray>();
        auto left = std::make_shared<qint64>(m_size);
        const auto feed = [this, socket, left] {
            static const QByteArray block(1024 * 1024, 'a');
            while (*left != 0 && socket->bytesToWrite() < 4 * block.size()) {
                const qint64 count = *left < 0 ? block.size() : qMin<qint64>(*left, block.size());
                if (m_body.isEmpty())
                    socket->write(block.constData(), count);
                else
                    socket->write(m_body.constData() + (m_body.size() - *left), count);
                if (*left > 0)
                    *left -= count;
            }
            if (*left == 0 && socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, feed] {
            if (request->contains("\r\n\r\n"))
                return;
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            m_lastRequest = *request;
            QByteArray header = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
            if (!m_encoding.isEmpty())
                header += "Content-Encoding: " + m_encoding + "\r\n";
            if (m_declared)
                header += "Content-Length: " + QByteArray::number(m_size) + "\r\n";
            socket->write(header + "\r\n");
            feed();
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, feed);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    qint64 m_size = -1;
    bool m_declared = false;
    QByteArray m_encoding;
    QByteArray m_body;
    QByteArray m_lastRequest;
};

} // namespace

// Requests made the way an app makes them (declared in QML, on the engine's manager) against the local
// peer of tests/servers.
class TestNetworkRequest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<QObject>> m_objects;

    // A NetworkRequest declared with the given QML members.
    NetworkRequest *create(const QString &members)
    {
        QQmlComponent component(m_engine.get());
        component.setData(
            ("import Terrik.Corvala 1.0\nNetworkRequest {\n" + members + "\n}").toUtf8(), QUrl());
        QObject *object = component.create();
        if (!object)
            qWarning() << component.errors();
        m_objects.emplace_back(object);
        return qobject_cast<NetworkRequest *>(object);
    }

    static bool waitDone(NetworkRequest *request)
    {
        return QTest::qWaitFor(
            [request] { return request->readyState() == ReadyState::ReadyStateComplete; }, 30000);
    }

    QString url(const QString &path, const QString &listener = QStringLiteral("main")) const
    {
        return m_server->url(path, listener).toString();
    }

private slots:
    void initTestCase()
    {
        // As every engine with the module does; requests to 127.0.0.1 still go direct.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        m_server = std::make_unique<HttpTestServer>();
        QVERIFY(m_server->start());
    }

    void init()
    {
        m_server->clear();
        m_engine = std::make_unique<QQmlEngine>();
        TestEngine::searchResourceImportsLast(m_engine.get());
        m_dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_objects.clear();
        m_engine.reset();
    }

    void methodIsHeldInUpperCase()
    {
        NetworkRequest *request = create(QStringLiteral("method: \"post\""));
        QCOMPARE(request->method(), QStringLiteral("POST"));
        QSignalSpy spy(request, &NetworkRequest::methodChanged);
        request->open(QStringLiteral("delete"), QUrl(url(QStringLiteral("/echo"))));
        QCOMPARE(request->method(), QStringLiteral("DELETE"));
        QCOMPARE(request->readyState(), ReadyState::ReadyStateInitialized);
        QCOMPARE(spy.count(), 1);
    }

    void mapBodies_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("arrivesAs");
        QTest::addColumn<QString>("arrivesAt");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("GET") << "GET"
                             << "/p"
                             << "GET"
                             << "/p?a=1&b=x%20y" << QByteArray();
        QTest::newRow("GET with query") << "GET"
                                        << "/p?q=1"
                                        << "GET"
                                        << "/p?q=1?a=1&b=x%20y" << QByteArray();
        QTest::newRow("POST") << "post"
                              << "/p"
                              << "POST"
                              << "/p" << QByteArray("a=1&b=x%20y");
        QTest::newRow("PUT") << "PUT"
                             << "/p"
                             << "PUT"
                             << "/p" << QByteArray("a=1&b=x%20y");
        QTest::newRow("DELETE") << "DELETE"
                                << "/p"
                                << "DELETE"
                                << "/p?a=1&b=x%20y" << QByteArray();
        QTest::newRow("HEAD") << "HEAD"
                              << "/p"
                              << "HEAD"
                              << "/p?a=1&b=x%20y" << QByteArray();
        QTest::newRow("PATCH") << "PATCH"
                               << "/p"
                               << "GET"
                               << "/p?a=1&b=x%20y" << QByteArray();
    }

    void mapBodies()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, arrivesAs);
        QFETCH(QString, arrivesAt);
        QFETCH(QByteArray, body);

        NetworkRequest *request = create(QStringLiteral("method: \"%1\"; url: \"%2\"\n"
                                                        "function go() { send({b: \"x y\", a: 1}) }")
                                             .arg(method, url(path)));
        QMetaObject::invokeMethod(request, "go");
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), 0);
        QTRY_COMPARE(m_server->count(), 1);
        const QJsonObject record = m_server->records().constFirst();
        QCOMPARE(record.value("method").toString(), arrivesAs);
        QCOMPARE(record.value("path").toString(), arrivesAt);
        QCOMPARE(HttpTestServer::body(record), body);
        QCOMPARE(HttpTestServer::header(record, "Content-Type"),
            QStringLiteral("application/x-www-form-urlencoded"));
    }

    void textBodiesAndHeaders()
    {
        NetworkRequest *request = create(QStringLiteral("method: \"POST\"; url: \"%1\"\n"
                                                        "headers.referrer: \"http://from.example/\"\n"
                                                        "headers.userAgent: \"PalloraTest/1\"")
                                             .arg(url(QStringLiteral("/echo"))));
        QCOMPARE(request->headers()->referer(), QStringLiteral("http://from.example/"));
        request->headers()->setJson({ { QStringLiteral("X-Extra"), QStringLiteral("42") } });
        QMetaObject::invokeMethod(request, "send", Q_ARG(QVariant, QStringLiteral("plain text")));
        QVERIFY(waitDone(request));
        QTRY_COMPARE(m_server->count(), 1);
        QJsonObject record = m_server->records().constFirst();
        QCOMPARE(HttpTestServer::body(record), QByteArray("plain text"));
        QCOMPARE(HttpTestServer::header(record, "Referer"), QStringLiteral("http://from.example/"));
        QCOMPARE(HttpTestServer::header(record, "User-Agent"), QStringLiteral("PalloraTest/1"));
        QCOMPARE(HttpTestServer::header(record, "X-Extra"), QStringLiteral("42"));
        QCOMPARE(HttpTestServer::header(record, "Content-Type"),
            QStringLiteral("application/x-www-form-urlencoded"));

        // An own content type replaces the default; a bare send() of GET carries the default all the same.
        request->headers()->setJson({ { QStringLiteral("Content-Type"), QStringLiteral("text/plain") } });
        request->send(QVariant(QStringLiteral("again")));
        QVERIFY(waitDone(request));
        request->setMethod(QStringLiteral("GET"));
        request->headers()->clear();
        request->send();
        QVERIFY(waitDone(request));
        QTRY_COMPARE(m_server->count(), 3);
        QCOMPARE(
            HttpTestServer::header(m_server->records().at(1), "Content-Type"), QStringLiteral("text/plain"));
        record = m_server->records().at(2);
        QCOMPARE(record.value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(HttpTestServer::header(record, "Content-Type"),
            QStringLiteral("application/x-www-form-urlencoded"));
    }

    void refusedOutsideItsStates()
    {
        NetworkRequest *request = create(QString());
        QSignalSpy readySpy(request, &NetworkRequest::readyStateChanged);
        request->send();
        QCOMPARE(request->errorText(), QStringLiteral("UNEXPECTED"));
        QCOMPARE(request->readyState(), ReadyState::ReadyStateUninitialized);
        QCOMPARE(readySpy.count(), 0);

        request->setUrl(QUrl(url(QStringLiteral("/json"))));
        QCOMPARE(request->readyState(), ReadyState::ReadyStateInitialized);
        request->setUrl(QUrl(url(QStringLiteral("/json"))));
        QCOMPARE(readySpy.count(), 1);
        request->send();
        QCOMPARE(request->readyState(), ReadyState::ReadyStateSending);
        QCOMPARE(request->errorText(), QString());
        // While sending, nothing else is taken.
        request->setUrl(QUrl(url(QStringLiteral("/echo"))));
        request->send();
        QCOMPARE(request->errorText(), QStringLiteral("UNEXPECTED"));
        QCOMPARE(request->url(), QUrl(url(QStringLiteral("/json"))));
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), 0);
        QVERIFY(request->responseText().startsWith(QLatin1String("{\"a\": 1")));
        QCOMPARE(m_server->count(), 1);
    }

    void redirects_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("arrivesAs");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("contentType");

        QTest::newRow("301") << 301 << "/echo"
                             << "GET" << QByteArray() << "";
        QTest::newRow("302") << 302 << "/echo"
                             << "GET" << QByteArray() << "";
        QTest::newRow("303") << 303 << "/echo"
                             << "GET" << QByteArray() << "";
        QTest::newRow("307") << 307 << "/echo"
                             << "POST" << QByteArray("a=1") << "text/x-mine";
        QTest::newRow("308") << 308 << "/echo"
                             << "POST" << QByteArray("a=1") << "text/x-mine";
        QTest::newRow("302 to the other host") << 302 << "<other>/echo"
                                               << "GET" << QByteArray() << "";
        QTest::newRow("307 to the other host") << 307 << "<other>/echo"
                                               << "POST" << QByteArray("a=1") << "text/x-mine";
    }

    void redirects()
    {
        QFETCH(int, code);
        QFETCH(QString, target);
        QFETCH(QString, arrivesAs);
        QFETCH(QByteArray, body);
        QFETCH(QString, contentType);
        target.replace(
            QStringLiteral("<other>"), m_server->url(QString(), QStringLiteral("other")).toString());

        NetworkRequest *request
            = create(QStringLiteral("method: \"POST\"; url: \"%1\"")
                         .arg(url(QStringLiteral("/redirect/%1?to=%2").arg(code).arg(target))));
        request->headers()->setJson({ { QStringLiteral("Content-Type"), QStringLiteral("text/x-mine") },
            { QStringLiteral("X-Secret"), QStringLiteral("only-for-the-first") } });
        request->send(QVariant(QStringLiteral("a=1")));
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), 0);
        QCOMPARE(request->status(), 200);
        QTRY_COMPARE(m_server->count(), 2);

        const QJsonObject followed = m_server->records().at(1);
        QCOMPARE(followed.value("method").toString(), arrivesAs);
        QCOMPARE(followed.value("path").toString(), QStringLiteral("/echo"));
        QCOMPARE(HttpTestServer::body(followed), body);
        QCOMPARE(HttpTestServer::header(followed, "Content-Type"), contentType);
        QVERIFY(!HttpTestServer::hasHeader(followed, "X-Secret"));
        QCOMPARE(request->response().toString(), request->responseText());
        QVERIFY(request->responseText().contains(QLatin1String("\"path\": \"/echo\"")));
    }

    void redirectNotFollowed()
    {
        NetworkRequest *request = create(QStringLiteral("followRedirects: false; url: \"%1\"")
                                             .arg(url(QStringLiteral("/redirect/302?to=/echo"))));
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->status(), 302);
        QCOMPARE(request->response().toString(), QStringLiteral("redirecting"));
        QCOMPARE(
            request->responseHeaders().value(QStringLiteral("Location")).toString(), QStringLiteral("/echo"));
        QCOMPARE(m_server->count(), 1);
    }

    void redirectLoopEnds()
    {
        NetworkRequest *request = create(QStringLiteral("url: \"%1\"").arg(url(QStringLiteral("/loop"))));
        QSignalSpy errorSpy(request, &NetworkRequest::error);
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), int(QNetworkReply::TooManyRedirectsError));
        QCOMPARE(request->errorCode(), 10);
        QVERIFY(!request->errorText().isEmpty());
        QCOMPARE(errorSpy.count(), 1);
        // The first request and 50 redirects followed.
        QTRY_COMPARE(m_server->count(), 1 + NetworkRequest::kMaximumRedirects);
    }

    void redirectToAnotherSchemeRefused()
    {
        TestFiles::writeFile(m_dir->filePath(QStringLiteral("local.txt")), "local secret");
        const QString target = QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("local.txt"))).toString();
        NetworkRequest *request
            = create(QStringLiteral("url: \"%1\"").arg(url(QStringLiteral("/redirect/302?to=") + target)));
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), int(QNetworkReply::InsecureRedirectError));
        QVERIFY(!request->responseText().contains(QLatin1String("local secret")));
    }

    void responsesWithoutData_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("statusAttribute");
        QTest::newRow("204") << "GET"
                             << "/status/204" << 204;
        QTest::newRow("HEAD") << "HEAD"
                              << "/echo" << 200;
    }

    void responsesWithoutData()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, statusAttribute);
        NetworkRequest *request
            = create(QStringLiteral("method: \"%1\"; url: \"%2\"").arg(method, url(path)));
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->status(), 0);
        QCOMPARE(request->statusText(), QString());
        QCOMPARE(request->responseHeaders(), QVariantMap());
        QCOMPARE(request->attribute(NetworkRequest::Attribute::HttpStatusCodeAttribute, true).toInt(),
            statusAttribute);
        QCOMPARE(request->attribute(NetworkRequest::Attribute::HttpStatusCodeAttribute), QVariant());
    }

    void responseTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("expected");

        const QVariantMap json { { "a", 1 }, { "b", "x" }, { "list", QVariantList { 1, 2 } },
            { "n", QVariant::fromValue(nullptr) } };
        QTest::newRow("json") << "json"
                              << "/json" << QVariant(json);
        QTest::newRow("JSON, any case") << "JSON"
                                        << "/json" << QVariant(json);
        QTest::newRow("invalid json") << "json"
                                      << "/badjson" << QVariant(QVariantMap());
        QTest::newRow("empty json") << "json"
                                    << "/status/204" << QVariant(QVariantMap());
        QTest::newRow("base64") << "base64"
                                << "/text"
                                << QVariant(QString::fromLatin1(
                                       QString::fromUtf8("h\xc3\xa9llo").toUtf8().toBase64()));
        QTest::newRow("text") << "text"
                              << "/text" << QVariant(QString::fromUtf8("h\xc3\xa9llo"));
        QTest::newRow("empty type") << ""
                                    << "/text" << QVariant(QString::fromUtf8("h\xc3\xa9llo"));
        QTest::newRow("xml") << "xml"
                             << "/text" << QVariant();
    }

    void responseTypes()
    {
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(QVariant, expected);
        NetworkRequest *request
            = create(QStringLiteral("responseType: \"%1\"; url: \"%2\"").arg(type, url(path)));
        QSignalSpy responseSpy(request, &NetworkRequest::responseChanged);
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), 0);
        QCOMPARE(request->response(), expected);
        QCOMPARE(responseSpy.count(), 2);
        if (path == QLatin1String("/text"))
            QCOMPARE(request->responseText(), QString::fromUtf8("h\xc3\xa9llo"));
    }

    void largeResponseToFile()
    {
        constexpr qint64 size = 100 * 1000 * 1000;
        const QString target = m_dir->filePath(QStringLiteral("large.bin"));
        TestFiles::writeFile(target, "an older file that is replaced");
        NetworkRequest *request = create(QStringLiteral("url: \"%1\"; responsePath: \"%2\"")
                                             .arg(url(QStringLiteral("/large?size=%1").arg(size)), target));
        QList<double> progress;
        connect(
            request, &NetworkRequest::progressChanged, this, [&] { progress.append(request->progress()); });
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), 0);
        QCOMPARE(request->responseText(), QString());
        QVERIFY(!request->response().isValid());

        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), size);
        qint64 offset = 0;
        while (!file.atEnd()) {
            const QByteArray chunk = file.read(1 << 20);
            for (int i = 0; i < chunk.size(); ++i, ++offset) {
                if (chunk.at(i) != HttpTestServer::patternByte(offset))
                    QFAIL(qPrintable(QStringLiteral("byte %1 differs").arg(offset)));
            }
        }

        QVERIFY(progress.size() > 2);
        QCOMPARE(progress.constLast(), 1.0);
        for (int i = 1; i < progress.size(); ++i) {
            QVERIFY2(
                progress.at(i) >= 0.5 && progress.at(i) <= 1.0, qPrintable(QString::number(progress.at(i))));
            QVERIFY(progress.at(i) >= progress.at(i - 1));
        }
    }

    void responseInMemoryIsBounded_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("declared");
        QTest::addColumn<QByteArray>("encoding");
        constexpr qint64 bound = NetworkRequest::kMaximumResponseSize;
        QTest::newRow("at the bound") << bound << false << QByteArray();
        QTest::newRow("one byte over") << bound + 1 << false << QByteArray();
        QTest::newRow("declared beyond the bound") << (qint64(1) << 40) << true << QByteArray();
        QTest::newRow("endless") << qint64(-1) << false << QByteArray();
        // Sizes inflated: the wire carries a thousandth of them.
        QTest::newRow("gzip at the bound") << bound << true << QByteArray("gzip");
        QTest::newRow("gzip one byte over") << bound + 1 << true << QByteArray("gzip");
        QTest::newRow("gzip bomb") << (qint64(8) << 30) << true << QByteArray("gzip");
        QTest::newRow("deflate bomb") << (qint64(8) << 30) << false << QByteArray("deflate");
    }

    void responseInMemoryIsBounded()
    {
        QFETCH(qint64, size);
        QFETCH(bool, declared);
        QFETCH(QByteArray, encoding);
        BodyServer server(size, declared, encoding);
        QVERIFY(server.isListening());
        NetworkRequest *request
            = create(QStringLiteral("responseType: \"xml\"; url: \"%1\"").arg(server.url()));
        QSignalSpy errorSpy(request, &NetworkRequest::error);
        const ResidentMemory memory;
        request->send();
        QVERIFY(waitDone(request));
        const qint64 growth = memory.peakGrowth();

        if (size >= 0 && size <= NetworkRequest::kMaximumResponseSize) {
            QCOMPARE(request->errorCode(), 0);
            QCOMPARE(request->responseText().size(), int(size));
            QVERIFY(request->responseText().startsWith(QLatin1String("aaaa")));
            return;
        }
        QCOMPARE(request->errorCode(), int(QNetworkReply::UnknownContentError));
        QVERIFY2(request->errorText().contains(QString::number(NetworkRequest::kMaximumResponseSize)),
            qPrintable(request->errorText()));
        QCOMPARE(errorSpy.count(), 1);
        QCOMPARE(request->responseText(), QString());
        QVERIFY(!request->response().isValid());
        // What came in is dropped at the bound: about 1x the bound here, 3.5x under AddressSanitizer,
        // which keeps freed blocks a while; without a bound an endless body takes gigabytes.
        QVERIFY2(growth < 6 * NetworkRequest::kMaximumResponseSize,
            qPrintable(QStringLiteral("peak grew by %1 MiB").arg(ResidentMemory::megabytes(growth))));
    }

    // Compressed answers are inflated by the request itself, which asked for them: in memory and into a
    // file alike, the headers as Qt gave them when it inflated (no compressed length); an app that names
    // its own encodings gets the body as it came; damaged data fails.
    void compressedResponses_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<QString>("ownEncodings");
        QTest::newRow("gzip in memory") << QByteArray("gzip") << false << QString();
        QTest::newRow("deflate in memory") << QByteArray("deflate") << false << QString();
        QTest::newRow("gzip into a file") << QByteArray("gzip") << true << QString();
        QTest::newRow("the app's own encodings") << QByteArray("gzip") << true << QStringLiteral("gzip");
    }

    void compressedResponses()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(bool, toFile);
        QFETCH(QString, ownEncodings);
        constexpr qint64 size = 5 * 1000 * 1000;
        BodyServer server(size, true, encoding);
        const QString target = m_dir->filePath(QStringLiteral("body.bin"));
        NetworkRequest *request = create(QStringLiteral("url: \"%1\"").arg(server.url()));
        if (toFile)
            request->setResponsePath(target);
        if (!ownEncodings.isEmpty())
            request->headers()->setJson({ { QStringLiteral("Accept-Encoding"), ownEncodings } });
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), 0);
        QVERIFY(server.lastRequest().contains("\r\nAccept-Encoding: "
            + (ownEncodings.isEmpty() ? QByteArray("gzip, deflate") : ownEncodings.toUtf8())));

        QByteArray body = request->responseText().toUtf8();
        if (toFile) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            body = file.readAll();
        }
        const QVariantMap headers = request->responseHeaders();
        QCOMPARE(headers.value(QStringLiteral("Content-Encoding")).toByteArray(), encoding);
        if (!ownEncodings.isEmpty()) {
            // As it came: the compressed bytes and their length.
            QCOMPARE(body, RepeatedDeflate('a', size).gzip());
            QCOMPARE(headers.value(QStringLiteral("Content-Length")).toLongLong(), qint64(body.size()));
            return;
        }
        QCOMPARE(body.size(), int(size));
        QCOMPARE(body.count('a'), int(size));
        QVERIFY(!headers.contains(QStringLiteral("Content-Length")));
    }

    void damagedCompressedResponse()
    {
        // Plain text labelled gzip.
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
        connect(&plain, &QTcpServer::newConnection, this, [&plain] {
            QTcpSocket *socket = plain.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 20\r\n"
                              "Connection: close\r\n\r\nthis is no gzip data");
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        NetworkRequest *request
            = create(QStringLiteral("url: \"http://127.0.0.1:%1/\"").arg(plain.serverPort()));
        QSignalSpy errorSpy(request, &NetworkRequest::error);
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), int(QNetworkReply::ProtocolFailure));
        QCOMPARE(request->errorText(),
            QStringLiteral("Response damaged: its gzip compressed data cannot be read"));
        QCOMPARE(errorSpy.count(), 1);
        QCOMPARE(request->responseText(), QString());
        QVERIFY(!request->response().isValid());
    }

    void responseFileThatCannotBeOpened()
    {
        NetworkRequest *request = create(
            QStringLiteral("url: \"%1\"; responsePath: \"%2\"")
                .arg(url(QStringLiteral("/text")), m_dir->filePath(QStringLiteral("no/such/folder/x"))));
        request->send();
        QVERIFY(waitDone(request));
        QVERIFY(request->errorText().startsWith(QLatin1String("Cannot open ")));
        QCOMPARE(request->responseText(), QString::fromUtf8("h\xc3\xa9llo"));
    }

    void basicAuthentication_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("right") << "open-sesame" << 0 << false;
        QTest::newRow("wrong") << "guess" << int(QNetworkReply::AuthenticationRequiredError) << true;
    }

    void basicAuthentication()
    {
        QFETCH(QString, password);
        QFETCH(int, errorCode);
        QFETCH(bool, cleared);
        LogCapture log;
        NetworkRequest *request = create(QStringLiteral("user: \"ann\"; password: \"%1\"; url: \"%2\"")
                                             .arg(password, url(QStringLiteral("/auth/ann/open-sesame"))));
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), errorCode);
        QCOMPARE(request->errorCode() == 204, cleared);
        QCOMPARE(log.contains(QStringLiteral("Clearing invalid authenticator")), cleared);
        if (!cleared)
            QCOMPARE(request->responseText(), QStringLiteral("welcome ann"));
        QVERIFY(log.matching(password).isEmpty());
    }

    // The manager keeps refused credentials for the host: a second try with others must send them.
    void rightCredentialsAfterWrongOnes()
    {
        const QString target = url(QStringLiteral("/auth/ann/open-sesame"));
        NetworkRequest *wrong
            = create(QStringLiteral("user: \"ann\"; password: \"guess\"; url: \"%1\"").arg(target));
        wrong->send();
        QVERIFY(waitDone(wrong));
        QCOMPARE(wrong->errorCode(), int(QNetworkReply::AuthenticationRequiredError));
        NetworkRequest *right
            = create(QStringLiteral("user: \"ann\"; password: \"open-sesame\"; url: \"%1\"").arg(target));
        right->send();
        QVERIFY(waitDone(right));
        QCOMPARE(right->errorCode(), 0);
        QCOMPARE(right->responseText(), QStringLiteral("welcome ann"));
    }

    void credentialsStayWithTheirOrigin()
    {
        const QString elsewhere
            = m_server->url(QStringLiteral("/auth/ann/open-sesame"), QStringLiteral("other")).toString();
        NetworkRequest *request
            = create(QStringLiteral("user: \"ann\"; password: \"open-sesame\"; url: \"%1\"")
                         .arg(url(QStringLiteral("/redirect/302?to=") + elsewhere)));
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), int(QNetworkReply::AuthenticationRequiredError));
        QTRY_COMPARE(m_server->count(), 2);
        for (const QJsonObject &record : m_server->records())
            QVERIFY(!HttpTestServer::hasHeader(record, "Authorization"));
    }

    void tlsErrors_data()
    {
        QTest::addColumn<bool>("ignore");
        QTest::newRow("reported") << false;
        QTest::newRow("ignored") << true;
    }

    void tlsErrors()
    {
        QFETCH(bool, ignore);
        NetworkRequest *request = create(
            QStringLiteral("ignoreSslErrors: %1; url: \"%2\"")
                .arg(ignore ? "true" : "false", url(QStringLiteral("/text"), QStringLiteral("tls"))));
        QStringList order;
        connect(
            request, &NetworkRequest::sslErrors, this, [&] { order.append(QStringLiteral("sslErrors")); });
        connect(request, &NetworkRequest::sslErrorsIgnored, this,
            [&] { order.append(QStringLiteral("ignored")); });
        connect(request, &NetworkRequest::responseTextChanged, this, [&] {
            if (!request->responseText().isEmpty() && !order.contains(QStringLiteral("body")))
                order.append(QStringLiteral("body"));
        });
        QSignalSpy errorsSpy(
            request, ignore ? &NetworkRequest::sslErrorsIgnored : &NetworkRequest::sslErrors);
        request->send();
        QVERIFY(waitDone(request));

        QCOMPARE(errorsSpy.count(), 1);
        const QVariantList errors = errorsSpy.at(0).at(0).toList();
        QCOMPARE(errors.size(), 1);
        const QVariantMap error = errors.at(0).toMap();
        QCOMPARE(error.value(QStringLiteral("error")).toInt(), int(QSslError::SelfSignedCertificate));
        QCOMPARE(error.value(QStringLiteral("error")).toInt(), 9);
        const QVariantMap certificate = error.value(QStringLiteral("certificate")).toMap();
        QCOMPARE(certificate.value(QStringLiteral("isSelfSigned")).toBool(), true);
        QCOMPARE(certificate.value(QStringLiteral("subject")).toMap(),
            (QVariantMap { { "CN", QVariantList { "127.0.0.1" } } }));
        QVERIFY(certificate.value(QStringLiteral("expiryDate")).toDateTime() > QDateTime::currentDateTime());

        if (ignore) {
            QCOMPARE(request->errorCode(), 0);
            QCOMPARE(order, (QStringList { "ignored", "body" }));
            QCOMPARE(request->responseText(), QString::fromUtf8("h\xc3\xa9llo"));
        } else {
            QCOMPARE(request->errorCode(), int(QNetworkReply::SslHandshakeFailedError));
            QCOMPARE(order, QStringList { "sslErrors" });
        }
    }

    // The engine's manager keeps connections open between requests: one whose certificate a request
    // chose to ignore must not carry a later request that did not.
    void ignoredTlsErrorsStayWithTheirRequest()
    {
        const QString target = url(QStringLiteral("/text"), QStringLiteral("tls"));
        NetworkRequest *lenient = create(QStringLiteral("ignoreSslErrors: true; url: \"%1\"").arg(target));
        lenient->send();
        QVERIFY(waitDone(lenient));
        QCOMPARE(lenient->errorCode(), 0);

        NetworkRequest *strict = create(QStringLiteral("url: \"%1\"").arg(target));
        QSignalSpy errorsSpy(strict, &NetworkRequest::sslErrors);
        strict->send();
        QVERIFY(waitDone(strict));
        QCOMPARE(errorsSpy.count(), 1);
        QCOMPARE(strict->errorCode(), int(QNetworkReply::SslHandshakeFailedError));
        QVERIFY(strict->responseText().isEmpty());

        // And the lenient one still reaches the host after a refused one.
        NetworkRequest *again = create(QStringLiteral("ignoreSslErrors: true; url: \"%1\"").arg(target));
        again->send();
        QVERIFY(waitDone(again));
        QCOMPARE(again->errorCode(), 0);
    }

    void abortStopsAtTheNextData()
    {
        const QString target = m_dir->filePath(QStringLiteral("partial.bin"));
        NetworkRequest *request = create(QStringLiteral("url: \"%1\"; responsePath: \"%2\"")
                                             .arg(url(QStringLiteral("/large?size=50000000")), target));
        connect(request, &NetworkRequest::readyStateChanged, this, [request] {
            if (request->readyState() == ReadyState::ReadyStateProcessing)
                request->abort();
        });
        QSignalSpy errorSpy(request, &NetworkRequest::error);
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), int(QNetworkReply::OperationCanceledError));
        QCOMPARE(errorSpy.count(), 1);
        QVERIFY(!QFileInfo::exists(target));

        // The flag is the send's own: the next send runs to its end.
        request->setResponsePath(QString());
        request->setUrl(QUrl(url(QStringLiteral("/text"))));
        request->send();
        QVERIFY(waitDone(request));
        QCOMPARE(request->errorCode(), 0);
    }

    void connectionDropped()
    {
        NetworkRequest *request = create(QStringLiteral("url: \"%1\"").arg(url(QStringLiteral("/drop"))));
        QSignalSpy errorSpy(request, &NetworkRequest::error);
        request->send();
        QVERIFY(waitDone(request));
        QVERIFY(request->errorCode() != 0);
        QVERIFY(!request->errorText().isEmpty());
        QCOMPARE(errorSpy.count(), 1);
    }

    void requestWithoutManager()
    {
        NetworkRequest request;
        request.setUrl(QUrl(url(QStringLiteral("/echo"))));
        QSignalSpy errorSpy(&request, &NetworkRequest::error);
        request.send(QVariant());
        QCOMPARE(request.readyState(), ReadyState::ReadyStateComplete);
        QCOMPARE(request.errorCode(), -1);
        QCOMPARE(errorSpy.count(), 1);
    }

    void credentialsNeverLogged()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        LogCapture log;
        NetworkRequest *request
            = create(QStringLiteral("url: \"%1\"")
                         .arg(m_server->url(QStringLiteral("/redirect/302?token=SECRET-123&to=/status/500"))
                                  .toString()));
        request->send();
        QVERIFY(waitDone(request));
        QVERIFY(request->errorCode() != 0);
        const QUrl withPassword(
            QStringLiteral("http://ann:PASSWORD-9@127.0.0.1:%1/auth/ann/x?token=SECRET-123")
                .arg(m_server->port()));
        request->setUrl(withPassword);
        request->send();
        QVERIFY(waitDone(request));
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!log.lines().isEmpty());
        QVERIFY2(log.matching(QStringLiteral("SECRET-123")).isEmpty(),
            qPrintable(log.matching("SECRET-123").join('\n')));
        QVERIFY2(log.matching(QStringLiteral("PASSWORD-9")).isEmpty(),
            qPrintable(log.matching("PASSWORD-9").join('\n')));
    }
};

QTEST_MAIN(TestNetworkRequest)

#include "tst_networkrequest.moc"
