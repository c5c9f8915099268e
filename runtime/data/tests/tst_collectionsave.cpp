/*
 * Exercises saving a feature collection to a portal, played by a local HTTP server that serves a
 * temporary copy of the fixtures. A test loads a portal, starts saveAs or save, runs the event
 * loop until the status leaves InProgress, and then inspects the collection or the requests the
 * server recorded. The thumbnail conversion is tested on its own, without a save. One server and
 * its records are shared by all test functions.
 */
#include "FeatureCollectionImpl.h"
#include "HttpTestServer.h"
#include "PortalItemImpl.h"
#include "QmlCredential.h"
#include "QmlFeatureCollection.h"
#include "QmlPortal.h"
#include "TestPaths.h"
#include "TrustTestServer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString portalFixtures = TestPaths::sourceDir() + QStringLiteral("/runtime/portal/tests/data/portal");
// One table with one feature at (1, 2). What is posted is compared with the implementation's own
// toJson, not with this text, so the core may add or reorder members.
const QByteArray collectionJson
    = "{\"type\":\"featureCollection\",\"tables\":[{\"title\":\"towns\","
      "\"geometryType\":1,\"fields\":[{\"name\":\"name\",\"type\":7}],"
      "\"features\":[{\"attributes\":{\"name\":\"a\"},\"geometry\":{\"x\":1,\"y\":2}}]}]}";

// The target folder is made first, since QFile::copy does not create folders. Leaving out "." and
// ".." keeps the recursion from entering the same folder again without end.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const auto entries = QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            copyFolder(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
    }
}

// True means merely that no save is in progress, so Ready and Errored end the wait as well and
// callers compare the status afterwards. False means 20 seconds went by. The save has to be
// InProgress before this is called, or it returns at once.
bool waitSaved(QmlFeatureCollection *collection)
{
    return QTest::qWaitFor(
        [collection]() { return collection->saveStatus() != QmlEnums::TaskStatus::TaskStatusInProgress; },
        20000);
}

} // namespace

// Qt Test runs the slots in the order they are declared. saveAsThenSave expects a single addItem
// request for the user, so it has to come before concurrentSaveAs, which posts two more to the
// same server.
class tst_CollectionSave : public QObject
{
    Q_OBJECT

private:
    // Declared before the server, so it is destroyed after it and the folder outlives the server
    // that uses it.
    QTemporaryDir m_dir;
    std::unique_ptr<HttpTestServer> m_server;

    // Every form posted to the portal path, in order.
    QList<QUrlQuery> forms(const QString &path)
    {
        QList<QUrlQuery> result;
        const auto records = m_server->records();
        for (const QJsonObject &record : records) {
            if (record.value(QStringLiteral("path")).toString()
                != QStringLiteral("/portal/sharing/rest") + path)
                continue;
            // A multipart form (with a file) counts as its text parts.
            if (!record.contains(QStringLiteral("parts"))) {
                result.append(QUrlQuery(QString::fromUtf8(HttpTestServer::body(record))));
                continue;
            }
            QUrlQuery form;
            for (const QJsonValue &part : record.value(QStringLiteral("parts")).toArray()) {
                const QJsonObject object = part.toObject();
                // File parts are left out here; saveAsThenSave looks up the thumbnail's bytes in
                // the records itself.
                if (object.value(QStringLiteral("filename")).isString())
                    continue;
                // The body is base64 in the record. It is percent-encoded again because QUrlQuery
                // takes percent sequences in an added value as encoding: the text 50%25 is added
                // as 50%2525 and reads back as 50%25, where adding it raw would read back as 50%.
                form.addQueryItem(object.value(QStringLiteral("name")).toString(),
                    QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(QByteArray::fromBase64(
                        object.value(QStringLiteral("body")).toString().toLatin1())))));
            }
            result.append(form);
        }
        return result;
    }

private slots:
    // The server is given the copy, so nothing written below its folder reaches the source
    // fixtures.
    void initTestCase()
    {
        copyFolder(portalFixtures, m_dir.filePath(QStringLiteral("portal")));
        m_server = std::make_unique<HttpTestServer>(
            QString(), QString(), m_dir.filePath(QStringLiteral("portal")));
        QVERIFY(m_server->start());
    }

    // saveAs adds a Feature Collection item with the collection's JSON to the signed-in user's content; the
    // next save() writes the data of that item.
    void saveAsThenSave()
    {
        // Declared before the portal, which is given its address, so that it is still there when
        // the portal is destroyed. The password contains +, & and =, which have a meaning in form
        // bodies and must be escaped to arrive whole.
        QmlCredential credential;
        credential.setUsername(QStringLiteral("alice"));
        credential.setPassword(QStringLiteral("s3cret+&=pass"));
        TrustTestServer trust;
        QmlPortal portal;
        portal.setUrl(m_server->url(QStringLiteral("/portal"), QStringLiteral("tls")));
        portal.setCredential(&credential);
        portal.setLoginRequired(true);
        portal.load();
        QTRY_COMPARE_WITH_TIMEOUT(portal.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);

        QmlFeatureCollection collection;
        collection.setJson(QJsonDocument::fromJson(collectionJson).object());
        QTemporaryDir dir;
        // The sides differ, so the size checks below would notice a swapped width and height.
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("thumb.png"))));
        // Connected before the save starts, so that it counts both changes: to InProgress and to
        // Completed.
        QSignalSpy status(&collection, &QmlFeatureCollection::saveStatusChanged);
        collection.saveAs(&portal, QStringLiteral("Towns"), { QStringLiteral("a"), QStringLiteral("b") },
            nullptr, QStringLiteral("The towns"),
            QUrl::fromLocalFile(dir.filePath(QStringLiteral("thumb.png"))));
        // Checked before the event loop runs: saveAs has to set the status within the call, or
        // waitSaved would return on the old Ready.
        QCOMPARE(collection.saveStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
        QVERIFY(waitSaved(&collection));
        QCOMPARE(collection.saveStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        QCOMPARE(status.count(), 2);
        const auto added = forms(QStringLiteral("/content/users/alice/addItem"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded),
            QStringLiteral("Towns"));
        QCOMPARE(added.first().queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded),
            QStringLiteral("Feature Collection"));
        QCOMPARE(
            added.first().queryItemValue(QStringLiteral("tags"), QUrl::FullyDecoded), QStringLiteral("a,b"));
        // Both texts are parsed before the comparison, so the order of keys and white space do not
        // matter.
        const QString text = added.first().queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QCOMPARE(QJsonDocument::fromJson(text.toUtf8()).object(),
            QJsonDocument::fromJson(collection.rtFeatureCollectionImpl()->toJson().toUtf8()).object());
        // The thumbnail the core keeps is the file's image, PNG-encoded, and the portal got it as the item's
        // thumbnail file.
        const QImage kept = QImage::fromData(collection.rtFeatureCollectionImpl()->thumbnail(), "PNG");
        QCOMPARE(kept.size(), QSize(6, 4));
        // Searches the recorded parts for the file that forms() skips; if several match, the last
        // one counts.
        QByteArray sent;
        for (const QJsonObject &record : m_server->records()) {
            for (const QJsonValue &part : record.value(QStringLiteral("parts")).toArray()) {
                if (part.toObject().value(QStringLiteral("name")).toString() == QLatin1String("thumbnail"))
                    sent = QByteArray::fromBase64(
                        part.toObject().value(QStringLiteral("body")).toString().toLatin1());
            }
        }
        QCOMPARE(QImage::fromData(sent, "PNG").size(), QSize(6, 4));

        // A second save while one runs is refused; the first one's completion ends it.
        collection.save();
        collection.save();
        // Read before the event loop runs again, so the error does not stem from the end of the
        // first save.
        QVERIFY(collection.error());
        QVERIFY(waitSaved(&collection));
        QCOMPARE(collection.saveStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        const auto records = m_server->records();
        // Comparing the path's end is enough to recognise the request without knowing the item's
        // id.
        bool updated = false;
        for (const QJsonObject &record : records)
            updated = updated
                || record.value(QStringLiteral("path")).toString().endsWith(QLatin1String("/update"));
        QVERIFY(updated);
    }

    // Two collections saved as items of one user at once: each save ends with its own new item.
    void concurrentSaveAs()
    {
        QmlCredential credential;
        credential.setUsername(QStringLiteral("alice"));
        credential.setPassword(QStringLiteral("s3cret+&=pass"));
        TrustTestServer trust;
        QmlPortal portal;
        portal.setUrl(m_server->url(QStringLiteral("/portal"), QStringLiteral("tls")));
        portal.setCredential(&credential);
        portal.setLoginRequired(true);
        portal.load();
        QTRY_COMPARE_WITH_TIMEOUT(portal.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);

        QmlFeatureCollection first;
        QmlFeatureCollection second;
        // Filled inside the status signal, so it shows what each collection's item held at the
        // moment its save ended, not some time later.
        QStringList idsAtEnd;
        for (QmlFeatureCollection *collection : { &first, &second }) {
            collection->setJson(QJsonDocument::fromJson(collectionJson).object());
            connect(collection, &QmlFeatureCollection::saveStatusChanged, this, [collection, &idsAtEnd]() {
                if (collection->saveStatus() != QmlEnums::TaskStatus::TaskStatusCompleted)
                    return;
                // A missing item, or one of another type, becomes an empty id, which the last
                // check rejects.
                const auto item = std::dynamic_pointer_cast<QGVImpl::PortalItemImpl>(
                    collection->rtFeatureCollectionImpl()->item());
                idsAtEnd.append(item ? item->itemId() : QString());
            });
        }
        first.saveAs(&portal, QStringLiteral("first"), {});
        // Started before the event loop runs again, so the two saves overlap.
        second.saveAs(&portal, QStringLiteral("second"), {});
        QVERIFY(waitSaved(&first));
        QVERIFY(waitSaved(&second));
        QCOMPARE(first.saveStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        QCOMPARE(second.saveStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        QCOMPARE(idsAtEnd.size(), 2);
        // Each item was described by its own answer when its save ended.
        QVERIFY2(!idsAtEnd.at(0).isEmpty() && !idsAtEnd.at(1).isEmpty() && idsAtEnd.at(0) != idsAtEnd.at(1),
            qPrintable(idsAtEnd.join(QLatin1Char(' '))));
    }

    // saveAs(null, ...) changes nothing; a portal without a signed-in user ends the save Errored.
    void saveAsRefusals()
    {
        QmlFeatureCollection collection;
        collection.setJson(QJsonDocument::fromJson(collectionJson).object());
        QSignalSpy status(&collection, &QmlFeatureCollection::saveStatusChanged);
        collection.saveAs(nullptr, QStringLiteral("x"), {});
        // No event loop has run, so the refusal must come from the call itself, without a passing
        // InProgress.
        QCOMPARE(collection.saveStatus(), QmlEnums::TaskStatus::TaskStatusReady);
        QCOMPARE(status.count(), 0);
        QmlPortal anonymous;
        anonymous.setUrl(m_server->url(QStringLiteral("/portal")));
        // The same collection is used again, which shows that the refused call left it able to
        // save.
        collection.saveAs(&anonymous, QStringLiteral("x"), {});
        QVERIFY(waitSaved(&collection));
        QCOMPARE(collection.saveStatus(), QmlEnums::TaskStatus::TaskStatusErrored);
        // A collection without a portal item cannot be saved in place.
        QmlFeatureCollection fresh;
        fresh.save();
        QVERIFY(waitSaved(&fresh));
        QCOMPARE(fresh.saveStatus(), QmlEnums::TaskStatus::TaskStatusErrored);
    }

    // The kind picks the URL that thumbnailBytes builds, and image says whether bytes are expected
    // from it.
    void thumbnailBytes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("image");
        QTest::newRow("local file") << "file" << true;
        QTest::newRow("missing file") << "missing" << false;
        QTest::newRow("not an image") << "text" << false;
        QTest::newRow("network URL") << "http" << false;
        QTest::newRow("empty") << "empty" << false;
    }

    // Read from the file the URL names (not the URL's text), PNG-encoded; anything else gives no bytes.
    void thumbnailBytes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, image);
        QTemporaryDir dir;
        QImage picture(3, 5, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        // Stored as JPEG, so the PNG signature checked below proves that the picture was encoded
        // anew and the file's bytes were not passed on.
        QVERIFY(picture.save(dir.filePath(QStringLiteral("t.jpg")), "JPEG"));
        QFile text(dir.filePath(QStringLiteral("t.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no image");
        text.close();
        // The kind "empty" matches no branch and leaves this URL empty.
        QUrl url;
        if (kind == QLatin1String("file"))
            url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("t.jpg")));
        else if (kind == QLatin1String("missing"))
            url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.png")));
        else if (kind == QLatin1String("text"))
            url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("t.txt")));
        else if (kind == QLatin1String("http"))
            url = m_server->url(QStringLiteral("/files/t.png"));
        const QByteArray bytes = QmlFeatureCollection::thumbnailBytes(url);
        QCOMPARE(!bytes.isEmpty(), image);
        if (image) {
            // The hex escape ends before P, which is no hex digit, so the literal is the four
            // bytes a PNG file begins with.
            QVERIFY(bytes.startsWith("\x89PNG"));
            QCOMPARE(QImage::fromData(bytes, "PNG").size(), QSize(3, 5));
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(tst_CollectionSave)
#include "tst_collectionsave.moc"
