#include "AndroidTestHooks.h"
#include "HttpTestServer.h"
#include "LogCapture.h"
#include "NetworkFilePart.h"
#include "NetworkFormData.h"
#include "NetworkRequest.h"
#include "PermissionUtility.h"
#include "TestFiles.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using ReadyState = NetworkRequest::ReadyState;

namespace {

// 256 bytes 0..255, repeated.
QByteArray counting(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 256);
    return bytes;
}

QJsonObject part(const QJsonObject &record, int index)
{
    return record.value(QStringLiteral("parts")).toArray().at(index).toObject();
}

QByteArray partData(const QJsonObject &part)
{
    return QByteArray::fromBase64(part.value(QStringLiteral("body")).toString().toLatin1());
}

} // namespace

// Multipart uploads as the request builds them, parsed by the peer's independent parser (Python's
// email package), and the two devices that stream them.
class TestNetworkFormData : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<NetworkRequest> m_request;

    QString file(const QString &name) const { return m_dir->filePath(name); }

    NetworkRequest *request(const QString &path)
    {
        m_request = std::make_unique<NetworkRequest>();
        m_request->setNetworkAccessManager(m_manager.get());
        m_request->setMethod(QStringLiteral("POST"));
        m_request->setUrl(m_server->url(path));
        return m_request.get();
    }

    QJsonObject upload(const QVariantMap &body, const QString &path = QStringLiteral("/upload"))
    {
        NetworkRequest *r = request(path);
        r->send(QVariant(body));
        if (!QTest::qWaitFor([r] { return r->readyState() == ReadyState::ReadyStateComplete; }, 30000))
            return {};
        // Only a record of this path: a request an earlier test abandoned mid-body can still be recorded now.
        // None in time leaves the record empty, which the caller's checks refuse.
        QJsonObject record;
        (void)QTest::qWaitFor(
            [this, path, &record] {
                const QList<QJsonObject> records = m_server->records();
                for (auto it = records.crbegin(); it != records.crend(); ++it) {
                    if (it->value("path").toString() == path) {
                        record = *it;
                        return true;
                    }
                }
                return false;
            },
            10000);
        return record;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QNetworkReply *>();
        m_server = std::make_unique<HttpTestServer>();
        QVERIFY(m_server->start());
    }

    void init()
    {
        m_server->clear();
        m_manager = std::make_unique<QNetworkAccessManager>();
        m_dir = std::make_unique<QTemporaryDir>();
        TestFiles::writeFile(file(QStringLiteral("a.png")), "\x89PNG fake image");
        TestFiles::writeFile(file(QStringLiteral("a.bin")), counting(300));
    }

    void cleanup()
    {
        m_request.reset();
        m_manager.reset();
    }

    void layoutOfTextAndFileFields()
    {
        const QJsonObject record
            = upload({ { "name", "x" }, { "file", "@" + file("a.png") }, { "note", "mail me @ home" } });
        const QString contentType = HttpTestServer::header(record, "Content-Type");
        const QRegularExpressionMatch match
            = QRegularExpression(QStringLiteral("^multipart/form-data; boundary=(-{27}(\\d{13}))$"))
                  .match(contentType);
        QVERIFY2(match.hasMatch(), qPrintable(contentType));
        const qint64 time = match.captured(2).toLongLong();
        QVERIFY(qAbs(QDateTime::currentMSecsSinceEpoch() - time) < 60000);

        // Text fields in key order first, then files; the body opens and closes with the boundary.
        const QByteArray boundary = match.captured(1).toLatin1();
        const QByteArray body = HttpTestServer::body(record);
        QVERIFY(body.startsWith(
            "--" + boundary + "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nx\r\n--"));
        QVERIFY(body.endsWith("\r\n--" + boundary + "--\r\n"));
        QCOMPARE(record.value("parts").toArray().size(), 3);
        QCOMPARE(part(record, 0).value("name").toString(), QStringLiteral("name"));
        QCOMPARE(part(record, 1).value("name").toString(), QStringLiteral("note"));
        QCOMPARE(partData(part(record, 1)), QByteArray("mail me @ home"));
        const QJsonObject filePart = part(record, 2);
        QCOMPARE(filePart.value("name").toString(), QStringLiteral("file"));
        QCOMPARE(filePart.value("filename").toString(), QStringLiteral("a.png"));
        QCOMPARE(filePart.value("contentType").toString(), QStringLiteral("image/png"));
        QCOMPARE(partData(filePart), QByteArray("\x89PNG fake image"));
    }

    void fileParameters_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QByteArray>("data");

        const QByteArray all = counting(300);
        QTest::newRow("type and file name") << "a.bin;type=text/plain;filename=b.txt"
                                            << "b.txt"
                                            << "text/plain" << all;
        QTest::newRow("later pieces win") << "a.bin;filename=one;filename=two"
                                          << "two"
                                          << "application/octet-stream" << all;
        QTest::newRow("window") << "a.bin;offset=100;size=50"
                                << "a.bin"
                                << "application/octet-stream" << all.mid(100, 50);
        QTest::newRow("size past the end") << "a.bin;offset=250;size=500"
                                           << "a.bin"
                                           << "application/octet-stream" << all.mid(250);
        QTest::newRow("offset past the end") << "a.bin;offset=400"
                                             << "a.bin"
                                             << "application/octet-stream" << QByteArray();
        QTest::newRow("unreadable number") << "a.bin;offset=ten"
                                           << "a.bin"
                                           << "application/octet-stream" << all;
        QTest::newRow("unknown piece") << "a.bin;colour=blue"
                                       << "a.bin"
                                       << "application/octet-stream" << all;
    }

    void fileParameters()
    {
        QFETCH(QString, value);
        QFETCH(QString, fileName);
        QFETCH(QString, contentType);
        QFETCH(QByteArray, data);
        const QJsonObject record = upload({ { "file", "@" + m_dir->path() + "/" + value } });
        QCOMPARE(record.value("parts").toArray().size(), 1);
        const QJsonObject filePart = part(record, 0);
        QCOMPARE(filePart.value("filename").toString(), fileName);
        QCOMPARE(filePart.value("contentType").toString(), contentType);
        QCOMPARE(partData(filePart), data);
    }

    void noInjectionThroughNames_data()
    {
        QTest::addColumn<QVariantMap>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("fileName");

        QTest::newRow("quote in a key") << QVariantMap { { "a\"b", "1" }, { "f", "@<dir>/a.bin" } }
                                        << QStringList { "a%22b", "f" } << QString();
        QTest::newRow("line break in a key")
            << QVariantMap { { "k\r\nX-Injected: 1", "1" }, { "f", "@<dir>/a.bin" } }
            << QStringList { "k%0D%0AX-Injected: 1", "f" } << QString();
        QTest::newRow("line break in a file name")
            << QVariantMap { { "f", "@<dir>/a.bin;filename=x\r\nX-Injected: 1" } } << QStringList { "f" }
            << "x%0D%0AX-Injected: 1";
        QTest::newRow("line break in a type")
            << QVariantMap { { "f", "@<dir>/a.bin;type=text/plain\r\nX-Injected: 1" } } << QStringList { "f" }
            << "a.bin";
        QTest::newRow("boundary-like part in a file name") << QVariantMap {
            { "f", "@<dir>/a.bin;filename=\"\r\n\r\n--x\r\nContent-Disposition: form-data, name=\"evil\"" }
        } << QStringList { "f" } << "%22%0D%0A%0D%0A--x%0D%0AContent-Disposition: form-data, name=%22evil%22";
    }

    void noInjectionThroughNames()
    {
        QFETCH(QVariantMap, body);
        QFETCH(QStringList, names);
        QFETCH(QString, fileName);
        for (QVariant &value : body)
            value = value.toString().replace(QStringLiteral("<dir>"), m_dir->path());

        const QJsonObject record = upload(body);
        const QJsonArray parts = record.value("parts").toArray();
        QCOMPARE(parts.size(), names.size());
        for (int i = 0; i < parts.size(); ++i) {
            const QJsonObject p = parts.at(i).toObject();
            QCOMPARE(p.value("name").toString(), names.at(i));
            QVERIFY(!HttpTestServer::hasHeader(p, "X-Injected"));
            if (!fileName.isEmpty() && p.value("name").toString() == QLatin1String("f")) {
                QCOMPARE(p.value("filename").toString(), fileName);
                QCOMPARE(p.value("contentType").toString(), QStringLiteral("application/octet-stream"));
            }
        }
    }

    void missingFileSendsNothing()
    {
        const QString missing = file(QStringLiteral("missing.bin"));
        NetworkRequest *r = request(QStringLiteral("/upload"));
        QSignalSpy errorSpy(r, &NetworkRequest::error);
        QList<ReadyState> states;
        connect(r, &NetworkRequest::readyStateChanged, this, [&] { states.append(r->readyState()); });
        LogCapture log;
        r->send(QVariant(QVariantMap { { "name", "x" }, { "file", "@" + missing } }));
        QCOMPARE(r->errorCode(), -1);
        QCOMPARE(r->errorText(), QStringLiteral("Cannot open %1").arg(missing));
        QCOMPARE(
            states, (QList<ReadyState> { ReadyState::ReadyStateSending, ReadyState::ReadyStateComplete }));
        QCOMPARE(errorSpy.count(), 1);
        QVERIFY(log.contains(QStringLiteral("Cannot open: ")));

        // Proof that nothing went out: the next request is the first the peer sees.
        r->setUrl(m_server->url(QStringLiteral("/after")));
        r->send(QVariant(QStringLiteral("later")));
        QTRY_COMPARE(m_server->count(), 1);
        QCOMPARE(m_server->records().constFirst().value("path").toString(), QStringLiteral("/after"));
    }

    void emptyPrefixSendsFormText()
    {
        NetworkRequest *r = request(QStringLiteral("/upload"));
        r->setUploadPrefix(QString());
        r->send(QVariant(QVariantMap { { "file", "@" + file(QStringLiteral("a.bin")) } }));
        QTRY_COMPARE(m_server->count(), 1);
        const QJsonObject record = m_server->records().constFirst();
        QCOMPARE(HttpTestServer::body(record),
            "file=" + ("@" + file(QStringLiteral("a.bin"))).toUtf8().toPercentEncoding());
    }

    void bodyIsSentWholeAgain_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("authenticate");
        QTest::newRow("307") << "/redirect/307?to=/target" << false;
        QTest::newRow("308") << "/redirect/308?to=/target" << false;
        QTest::newRow("401") << "/auth/ann/pw" << true;
    }

    void bodyIsSentWholeAgain()
    {
        QFETCH(QString, path);
        QFETCH(bool, authenticate);
        NetworkRequest *r = request(path);
        if (authenticate) {
            r->setUser(QStringLiteral("ann"));
            r->setPassword(QStringLiteral("pw"));
        }
        QList<double> progress;
        connect(r, &NetworkRequest::progressChanged, this, [&] { progress.append(r->progress()); });
        r->send(QVariant(
            QVariantMap { { "text", "t" }, { "file", "@" + file("a.bin") + ";offset=100;size=50" } }));
        QTRY_COMPARE_WITH_TIMEOUT(r->readyState(), ReadyState::ReadyStateComplete, 30000);
        QCOMPARE(r->errorCode(), 0);
        QTRY_COMPARE(m_server->count(), 2);
        const QList<QJsonObject> records = m_server->records();
        for (const QJsonObject &record : records) {
            QCOMPARE(record.value("method").toString(), QStringLiteral("POST"));
            QCOMPARE(partData(part(record, 0)), QByteArray("t"));
            QCOMPARE(partData(part(record, 1)), counting(300).mid(100, 50));
        }
        QCOMPARE(HttpTestServer::body(records.at(0)), HttpTestServer::body(records.at(1)));

        // Uploading is the first half, and the request ends whole.
        QVERIFY(progress.contains(0.5));
        QCOMPARE(progress.constLast(), 1.0);
        for (double value : qAsConst(progress))
            QVERIFY(value >= 0 && value <= 1);
    }

    void putStaysPut()
    {
        NetworkRequest *r = request(QStringLiteral("/upload"));
        r->setMethod(QStringLiteral("PUT"));
        r->send(QVariant(QVariantMap { { "file", "@" + file("a.png") } }));
        QTRY_COMPARE(m_server->count(), 1);
        QCOMPARE(m_server->records().constFirst().value("method").toString(), QStringLiteral("PUT"));
    }

    void abortedWhileUploading()
    {
        {
            QFile big(file(QStringLiteral("big.bin")));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(64 * 1024 * 1024));
        }
        NetworkRequest *r = request(QStringLiteral("/abandoned"));
        QSignalSpy errorSpy(r, &NetworkRequest::error);
        r->send(QVariant(QVariantMap { { "file", "@" + file(QStringLiteral("big.bin")) } }));
        QTRY_VERIFY(r->progress() > 0.01);
        r->abort();
        QTRY_COMPARE_WITH_TIMEOUT(r->readyState(), ReadyState::ReadyStateComplete, 30000);
        QCOMPARE(r->errorCode(), int(QNetworkReply::OperationCanceledError));
        QCOMPARE(errorSpy.count(), 1);
        QVERIFY(r->progress() <= 1.0);
    }

    void androidReadPermissionRefused()
    {
        PalloraAndroid::TestHooks::setEmulated(true);
        PalloraAndroid::TestHooks::setPermission(
            PermissionUtility::READ_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Denied);
        LogCapture log;
        const QJsonObject record = upload({ { "file", "@" + file("a.png") } });
        PalloraAndroid::TestHooks::reset();
        // Reported, and the file is sent all the same.
        QCOMPARE(partData(part(record, 0)), QByteArray("\x89PNG fake image"));
        const QStringList refusals
            = log.matching(QStringLiteral("PermissionUtility::READ_EXTERNAL_STORAGE false"));
        QCOMPARE(refusals.size(), 1);
        QVERIFY(refusals.first().contains(QLatin1String("NetworkFormData::appendPath(")));
    }

    void destroyedWhileUploading()
    {
        // A large file, so the reply is still reading it when the request goes.
        {
            QFile big(file(QStringLiteral("big.bin")));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(64 * 1024 * 1024));
        }
        NetworkRequest *r = request(QStringLiteral("/abandoned"));
        QSignalSpy finished(m_manager.get(), &QNetworkAccessManager::finished);
        r->send(QVariant(QVariantMap { { "file", "@" + file(QStringLiteral("big.bin")) } }));
        QTRY_VERIFY(r->progress() > 0.01);
        m_request.reset();
        QTRY_COMPARE(finished.count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The manager goes on serving others.
        NetworkRequest *next = request(QStringLiteral("/echo"));
        next->send(QVariant());
        QTRY_COMPARE(next->readyState(), ReadyState::ReadyStateComplete);
        QCOMPARE(next->errorCode(), 0);
    }

    void formDataStream()
    {
        NetworkFormData form;
        QSignalSpy progress(&form, &NetworkFormData::readProgress);
        form.append("head:");
        QVERIFY(form.appendPath(file(QStringLiteral("a.bin")), 100, 50));
        form.append(":tail");
        QVERIFY(!form.appendPath(file(QStringLiteral("missing.bin"))));
        QCOMPARE(form.size(), qint64(5 + 50 + 5));

        const QByteArray expected = "head:" + counting(300).mid(100, 50) + ":tail";
        QCOMPARE(form.read(7), expected.left(7));
        QCOMPARE(form.pos(), qint64(7));
        QCOMPARE(form.readAll(), expected.mid(7));
        QCOMPARE(progress.constLast().at(0).toDouble(), 1.0);

        // Reading it again after a rewind gives the same bytes, the file window included.
        QVERIFY(form.seek(0));
        QCOMPARE(form.readAll(), expected);
        QVERIFY(form.seek(20));
        QCOMPARE(form.readAll(), expected.mid(20));
        QVERIFY(form.seek(3));
        QCOMPARE(form.read(4), expected.mid(3, 4));

        // Stopped, it delivers nothing more.
        QVERIFY(form.seek(0));
        form.stop();
        progress.clear();
        QCOMPARE(form.read(10), QByteArray());
        QCOMPARE(progress.constLast().at(0).toDouble(), 1.0);
    }

    void filePartWindow_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("expectedSize");
        QTest::newRow("whole") << qint64(0) << qint64(-1) << qint64(300);
        QTest::newRow("middle") << qint64(100) << qint64(50) << qint64(50);
        QTest::newRow("rest") << qint64(250) << qint64(-1) << qint64(50);
        QTest::newRow("past the end") << qint64(250) << qint64(100) << qint64(50);
        QTest::newRow("beyond") << qint64(300) << qint64(10) << qint64(0);
    }

    void filePartWindow()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, size);
        QFETCH(qint64, expectedSize);
        QFile source(file(QStringLiteral("a.bin")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        auto part = new NetworkFilePart(&source, offset, size);
        QCOMPARE(part->size(), expectedSize);
        QCOMPARE(part->pos(), qint64(0));
        const QByteArray expected
            = counting(300).mid(static_cast<int>(offset), static_cast<int>(expectedSize));
        QCOMPARE(part->readAll(), expected);
        QVERIFY(part->seek(0));
        QCOMPARE(part->readAll(), expected);
        QCOMPARE(part->parent(), &source);
    }

    void contentTypes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("type");
        const QList<QPair<QString, QString>> rows {
            { "png", "image/png" },
            { "PNG", "image/png" },
            { "jpg", "image/jpeg" },
            { "jpeg", "image/jpeg" },
            { "jfif", "image/jpeg" },
            { "gif", "image/gif" },
            { "tif", "image/tiff" },
            { "tiff", "image/tiff" },
            { "txt", "text/plain" },
            { "csv", "text/plain" },
            { "zip", "application/zip" },
            { "mp3", "audio/basic" },
            { "mpeg", "audio/basic" },
            { "xml", "text/xml" },
            { "wav", "audio/wav" },
            { "json", "application/octet-stream" },
            { "", "application/octet-stream" },
        };
        for (const auto &row : rows)
            QTest::newRow(qPrintable(row.first.isEmpty() ? QStringLiteral("no suffix") : row.first))
                << row.first << row.second;
    }

    void contentTypes()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, type);
        QCOMPARE(NetworkRequest::defaultContentType(suffix), type);
    }
};

QTEST_GUILESS_MAIN(TestNetworkFormData)

#include "tst_networkformdata.moc"
