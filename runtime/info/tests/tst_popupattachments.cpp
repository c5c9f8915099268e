/*
 * Exercises popup attachments end to end, over a local geodatabase file and over a feature service
 * played by a test HTTP server, both seeded with the same layer, feature and two files. The free
 * helpers write those seeds and turn a table into a loaded feature. The test class's helpers turn
 * a feature into a manager whose fetch has completed, which the tests then edit, apply or revert.
 * Results are checked through the manager's list and, from outside, through the sqlite3 tool or
 * the server's recorded requests. The work is asynchronous, so the tests wait on signals or poll a
 * status for up to ten seconds. The one server is shared by the tests, so those that edit its data
 * reset it first.
 */
#include "AttachmentImpl.h"
#include "AttributeListImpl.h"
#include "CredentialImpl.h"
#include "EditResultImpl.h"
#include "ErrorImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureServiceJson.h"
#include "HttpTestServer.h"
#include "LoadableImpl.h"
#include "PopupAttachmentImpl.h"
#include "PopupAttachmentManagerImpl.h"
#include "PopupImpl.h"
#include "PopupManagerImpl.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlGeoElement.h"
#include "QmlPopupAttachment.h"
#include "QmlPopupAttachmentListModel.h"
#include "QmlPopupAttachmentManager.h"
#include "QueryParametersImpl.h"
#include "ServiceFeatureTableImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureTableImpl.h"
#include "TerrikStore.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace QGVImpl;
using TaskStatus = QmlEnums::TaskStatus;

namespace {

// "sites": an editable point layer with attachments and one feature type; site 1 ("Mill") has a 200 x 100
// PNG photo and a text note.
QJsonObject sitesDescription()
{
    // Both writeStore and writeService build on this description, so the file and the service
    // agree on the layer. The single entry under types is what popupManagerOverAStoreFeature reads
    // back as "1 Shop".
    return QJsonDocument::fromJson(R"({"id": 0, "name": "sites", "geometryType": "point",
        "spatialReference": {"wkid": 4326}, "objectIdField": "objectid", "globalIdField": "",
        "displayField": "name", "hasAttachments": true, "capabilities": ["query", "create", "update", "delete"],
        "fields": [{"name": "objectid", "type": "OID", "editable": false, "nullable": false},
                   {"name": "name", "type": "Text", "editable": true, "nullable": true, "length": 40}],
        "types": [{"id": 1, "name": "Shop", "domains": {}, "templates": []}], "templates": []})")
        .object();
}

// Tests compare stored, listed and uploaded data with a new call of this function, so it has to
// give the same bytes each time. The 2:1 shape matters too: the expected thumbnail sizes are
// worked out from 200 x 100.
QByteArray photoPng()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Runs the sqlite3 command line tool, which must be on the PATH, so that the file is read
// independently of the code under test. A failure comes back as text with a fixed prefix, which
// makes a comparison with the expected output fail and show the reason.
QString sqlite(const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    // Trimming drops the newline after the last row, so a single value compares directly and a
    // query without rows gives an empty string.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The store of a geodatabase with the sites layer; the path, or empty.
QString writeStore(const QString &folder)
{
    const QString path = folder + QStringLiteral("/sites.geodatabase");
    FeatureServiceJson::Layer layer;
    QString error;
    // The order counts: readLayer fills the layer that create then builds the tables from, and
    // create is skipped when the description cannot be read.
    if (!FeatureServiceJson::readLayer(QJsonDocument(sitesDescription()).toJson(), &layer, &error)
        || !TerrikStore::create(path, QStringLiteral("sites"), layer, &error)) {
        qWarning() << error;
        return QString();
    }
    // The photo goes in as a hex blob literal. The files take the ids 1 and 2, which later tests
    // rely on: the next file added to the store gets 3.
    const QString answer = sqlite(path,
        QStringLiteral("INSERT INTO sites (objectid, name) VALUES (1, 'Mill');"
                       "INSERT INTO qgv_attachments VALUES ('sites', 1, 1, 'photo.png', 'image/png', X'%1'),"
                       "('sites', 1, 2, 'notes.txt', 'text/plain', CAST('notes' AS BLOB));")
            .arg(QString::fromLatin1(photoPng().toHex())));
    // Successful INSERT statements print nothing, so any output here is the failure text from
    // sqlite().
    if (!answer.isEmpty()) {
        qWarning() << answer;
        return QString();
    }
    return path;
}

// Writes the JSON file that the test server takes its layer from, with the same feature and files
// as the store but the bytes in base64. Gives the path, or an empty string when the file cannot be
// opened.
QString writeService(const QString &folder)
{
    const QString path = folder + QStringLiteral("/service.json");
    QJsonObject layer { { QStringLiteral("description"), sitesDescription() },
        { QStringLiteral("rows"),
            QJsonArray { QJsonObject { { QStringLiteral("attributes"),
                QJsonObject { { QStringLiteral("objectid"), 1 }, { QStringLiteral("name"), "Mill" } } } } } },
        { QStringLiteral("attachments"),
            QJsonArray {
                QJsonObject { { QStringLiteral("feature"), 1 }, { QStringLiteral("id"), 1 },
                    { QStringLiteral("name"), "photo.png" }, { QStringLiteral("contentType"), "image/png" },
                    { QStringLiteral("data"), QString::fromLatin1(photoPng().toBase64()) } },
                QJsonObject { { QStringLiteral("feature"), 1 }, { QStringLiteral("id"), 2 },
                    { QStringLiteral("name"), "notes.txt" }, { QStringLiteral("contentType"), "text/plain" },
                    { QStringLiteral("data"), QString::fromLatin1(QByteArray("notes").toBase64()) } } } } };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The file is closed when the function returns, so the JSON is complete on disk before the
    // server is started with its path.
    file.write(QJsonDocument(QJsonObject { { QStringLiteral("layers"), QJsonArray { layer } } }).toJson());
    return path;
}

// Features keep no hold of their table: the caller keeps it.
std::shared_ptr<TerrikFeatureImpl> firstFeature(
    const std::shared_ptr<TerrikFeatureTableImpl> &table, qint64 objectId = 1)
{
    // QSignalSpy::wait counts only signals that arrive while it waits, so this relies on the load
    // finishing from the event loop, not inside load(). A load that ends in failure is caught by
    // the status check.
    QSignalSpy loaded(table.get(), &LoadableImpl::doneLoading);
    table->load();
    if (!loaded.wait(10000) || table->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return nullptr;
    auto parameters = std::make_shared<QueryParametersImpl>();
    // Asking by object id picks out one feature, so a test can also reach a feature it has just
    // added to the service, as newFeatureFiles does.
    parameters->setObjectIds({ objectId });
    QSignalSpy done(table.get(), &FeatureTableImpl::queryFeaturesCompleted);
    table->queryFeatures(parameters);
    if (!done.wait(10000))
        return nullptr;
    // The signal's second argument is the result. Reading it out of the spy works because
    // initTestCase registers its type.
    const auto result = done.first().at(1).value<std::shared_ptr<FeatureQueryResultImpl>>();
    return result ? std::dynamic_pointer_cast<TerrikFeatureImpl>(result->iterator()->next()) : nullptr;
}

// name:state of every attachment in the list.
QString listed(QQmlListProperty<QmlPopupAttachment> list)
{
    // The expected strings show the states as numbers: 0 for an unchanged attachment, 1 for one
    // waiting to be added, 2 for one waiting to be deleted. An added Sketch thus reads "Sketch:1"
    // and turns into "Sketch:0" once applied.
    QStringList names;
    for (int i = 0; i < list.count(&list); ++i) {
        // Each at() hands out a new wrapper that belongs to the caller, so it is freed here on
        // every pass.
        std::unique_ptr<QmlPopupAttachment> attachment(list.at(&list, i));
        names << attachment->name() + QLatin1Char(':') + QString::number(int(attachment->editState()));
    }
    return names.join(QLatin1Char(' '));
}

// The fetched attachment of that name, as a new wrapper.
QmlPopupAttachment *attachmentNamed(QmlPopupAttachmentManager *manager, const QString &name)
{
    // Wrappers passed over on the way are deleted; the one returned belongs to the caller, which
    // is why callers put it in a unique_ptr. Gives null when no attachment has the name.
    auto list = manager->attachments();
    for (int i = 0; i < list.count(&list); ++i) {
        auto *attachment = list.at(&list, i);
        if (attachment->name() == name)
            return attachment;
        delete attachment;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests, with each _data slot supplying the rows of the test it
// is named after. Members are destroyed in reverse order, so the tables and the server go before
// the temporary folder that holds their files.
class TestPopupAttachments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the seeded geodatabase. It serves only as a master to copy from, so edits made by
    // one test do not show in another.
    QString m_store;
    // Started once in initTestCase. Its data and its planned faults outlast a test, hence the
    // reset requests at the start of the tests that edit through it.
    std::unique_ptr<HttpTestServer> m_server;
    // Keeps each table opened through the helpers alive until the test object ends, since a
    // feature does not do so itself.
    QList<std::shared_ptr<TerrikFeatureTableImpl>> m_tables;

    // Opens a new copy of the seeded store and gives its site 1, or null when the copy or the
    // loading fails. The table is put into m_tables before the feature is read, so it outlives the
    // returned feature.
    std::shared_ptr<TerrikFeatureImpl> storeFeature()
    {
        // Each test edits its own copy.
        const QString copy
            = m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".geodatabase");
        // QFile::copy does not overwrite, so the name has to be new on each call; the UUID sees to
        // that.
        if (!QFile::copy(m_store, copy))
            return nullptr;
        m_tables.append(std::make_shared<TerrikFeatureTableImpl>(copy, QStringLiteral("sites")));
        return firstFeature(m_tables.last());
    }

    // Creates one QML object from the body, with the two imports put in front. The caller owns the
    // object and must destroy it before the engine; tests get that by declaring the engine first.
    // Gives null after a warning when the QML has errors.
    QObject *createQml(QQmlEngine &engine, const QByteArray &body)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\n" + body, QUrl());
        QObject *object = component.create();
        if (!object)
            qWarning() << component.errorString();
        return object;
    }

    // A fetched manager over the feature, as the popup manager hands it out.
    std::unique_ptr<QmlPopupAttachmentManager> fetchedManager(
        const std::shared_ptr<TerrikFeatureImpl> &feature)
    {
        // Created without a parent, so the unique_ptr is the manager's only owner.
        auto manager = std::make_unique<QmlPopupAttachmentManager>(
            std::make_shared<PopupAttachmentManagerImpl>(feature), nullptr);
        manager->fetchAttachments();
        // Polling the status also covers a fetch that is done before the wait starts, which a
        // signal spy would miss. A fetch that ends in an error never reaches Completed, so it uses
        // up the ten seconds and gives null.
        if (!QTest::qWaitFor(
                [&]() { return manager->fetchAttachmentsStatus() == TaskStatus::TaskStatusCompleted; },
                10000))
            return nullptr;
        return manager;
    }

    // Tells the feature service what to do next (see featureservice.py).
    void controlService(const QJsonObject &body)
    {
        // Posts the order and waits for the reply, so that requests sent afterwards meet the
        // service in its new state.
        QNetworkAccessManager network;
        QNetworkRequest request(m_server->url(QStringLiteral("/FeatureServer/control")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(network.post(request, QJsonDocument(body).toJson()));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
    }

    // The service's requests whose path ends so, on any listener.
    QList<QJsonObject> serviceRequests(const QString &pathEnd)
    {
        // Looks through what the server has recorded so far. Tests that count requests call
        // m_server->clear() just before the step they measure.
        QList<QJsonObject> found;
        for (const QJsonObject &record : m_server->records()) {
            if (record.value(QStringLiteral("path")).toString().endsWith(pathEnd))
                found.append(record);
        }
        return found;
    }

    // A fetched manager over site 1 of a fresh table of the service.
    std::unique_ptr<QmlPopupAttachmentManager> serviceManager(
        const std::shared_ptr<CredentialImpl> &credential = nullptr)
    {
        auto table
            = std::make_shared<ServiceFeatureTableImpl>(m_server->url(QStringLiteral("/FeatureServer/0")));
        // Set before firstFeature loads the table, so the credential is in place from the table's
        // first request on. Without an argument the table works with none.
        table->setCredential(credential);
        m_tables.append(table);
        const auto feature = firstFeature(table);
        return feature ? fetchedManager(feature) : nullptr;
    }

    // A file of the test's folder with these bytes, as a URL.
    QUrl writtenFile(const QString &name, const QByteArray &data)
    {
        // Opening for writing truncates, so a name used by an earlier test is simply written anew.
        // The file is closed on return and stays in the folder until the test object ends.
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return QUrl();
        return QUrl::fromLocalFile(file.fileName());
    }

    // Adds a file to the manager's pending edit and waits until it is listed. Nothing is stored or
    // sent until applyChanges. The arguments go to addAttachment unchanged, so an empty content
    // type leaves finding one to the manager.
    bool addFile(
        QmlPopupAttachmentManager *manager, const QUrl &file, const QString &contentType, const QString &name)
    {
        QSignalSpy changed(manager, &QmlPopupAttachmentManager::attachmentsChanged);
        manager->addAttachment(file, contentType, name);
        // The signal alone is not enough: attachmentsChanged also comes for a file that cannot be
        // read, as editApplyAndRevert shows, and then only the error text tells that nothing was
        // added.
        return changed.wait(10000) && errorText(manager).isEmpty();
    }

    // Marks the attachment for deletion; it goes only when the changes are applied. The wrapper is
    // freed on return, which is harmless because the mark is kept by the manager's edit. False
    // means that no attachment has the name.
    bool deleteNamed(QmlPopupAttachmentManager *manager, const QString &name)
    {
        std::unique_ptr<QmlPopupAttachment> attachment(attachmentNamed(manager, name));
        if (!attachment)
            return false;
        manager->deleteAttachment(attachment.get());
        return true;
    }

    // Applies the manager's edit; the error's text, empty after a success.
    QString applied(QmlPopupAttachmentManager *manager)
    {
        // The spy is in place before the call. Completion is told even when there is nothing to
        // apply, so a timeout is a failure and gets a text of its own, apart from any message of
        // the manager.
        QSignalSpy completed(manager, &QmlPopupAttachmentManager::applyChangesCompleted);
        manager->applyChanges();
        if (!completed.wait(10000))
            return QStringLiteral("no completion");
        // The error comes as a wrapper owned by the caller, and is null after a success.
        std::unique_ptr<QmlError> error(manager->applyChangesError());
        return error ? error->message() : QString();
    }

private slots:
    // Runs once before the tests and before their _data slots, so those may use the server's
    // address. The store and the service file must exist before a test copies the one and the
    // server reads the other.
    void initTestCase()
    {
        // Thumbnails go to the app's cache folder: this test's own.
        qRegisterMetaType<std::shared_ptr<FeatureQueryResultImpl>>();
        // QSignalSpy keeps arguments as QVariants and needs their types registered for that;
        // firstFeature reads its query result this way.
        qRegisterMetaType<std::shared_ptr<ErrorImpl>>();
        // Has to be set before a first image is written: on Linux Qt takes the cache location from
        // this variable. The thumbnails test checks that its files end up under this folder.
        qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toUtf8());
        m_store = writeStore(m_dir.path());
        QVERIFY(!m_store.isEmpty());
        const QString service = writeService(m_dir.path());
        QVERIFY(!service.isEmpty());
        m_server = std::make_unique<HttpTestServer>(QString(), QString(), QString(), service);
        QVERIFY(m_server->start());
    }

    // The type must be known to QML and yet refuse creation. The null object alone would not tell
    // this apart from an unregistered type, so the message is checked too.
    void registration()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Qelvo.TerrikRuntime 100.3\nPopupAttachment {}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        QVERIFY2(component.errorString().contains("The Terrik type PopupAttachment is not creatable"),
            qPrintable(component.errorString()));
    }

    // A manager without a feature must bear its calls. Deleting null sets no error, the model is
    // null and the list empty, and only the fetch reports a problem.
    void uninitializedManager()
    {
        QQmlEngine engine;
        std::unique_ptr<QObject> manager(createQml(engine,
            "PopupAttachmentManager {\n"
            "  function run() { deleteAttachment(null); var quiet = error === null;\n"
            "    var before = [attachmentsModel, attachments.length].join('|');\n"
            "    fetchAttachments(); return quiet + ' ' + before + ' ' + fetchAttachmentsStatus + ' '\n"
            "      + error.message }\n"
            "}"));
        QVERIFY(manager);
        QVariant result;
        QMetaObject::invokeMethod(manager.get(), "run", Q_RETURN_ARG(QVariant, result));
        // JavaScript's join writes a null entry as nothing, so a null model and an empty list give
        // "|0". The 0 after it is the fetch status, which the refused fetch leaves where it was.
        QCOMPARE(result.toString(),
            QStringLiteral(
                "true |0 0 The PopupAttachmentManager is not initialized. The initFeature property has "
                "not been assigned"));
    }

    // The numbers are the popup types: 0 for images, 1 for video, 2 for documents and 3 for the
    // rest.
    void popupTypes_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<int>("type");
        QTest::newRow("png") << "image/png" << 0;
        // Content types are matched without regard to case.
        QTest::newRow("upper case") << "IMAGE/JPEG" << 0;
        QTest::newRow("video") << "video/mp4" << 1;
        QTest::newRow("pdf") << "application/pdf" << 2;
        QTest::newRow("text") << "text/plain" << 2;
        QTest::newRow("word") << "application/vnd.openxmlformats-officedocument.wordprocessingml.document"
                              << 2;
        QTest::newRow("spreadsheet") << "application/vnd.ms-excel" << 2;
        // An application/ type is not a document by that prefix alone: pdf, word and excel give 2,
        // while zip falls to 3, as does an empty type.
        QTest::newRow("zip") << "application/zip" << 3;
        QTest::newRow("none") << "" << 3;
    }

    void popupTypes()
    {
        QFETCH(QString, contentType);
        QFETCH(int, type);
        // A static function of the content type, so no feature or fetch is needed.
        QCOMPARE(PopupAttachmentImpl::popupTypeOf(contentType), type);
    }

    // The popup manager hands out one attachment manager over a Terrik feature; initFeature is set once.
    void popupManagerOverAStoreFeature()
    {
        const auto feature = storeFeature();
        QVERIFY(feature);
        QQmlEngine engine;
        // The wrapper belongs to this test. It is declared before the popup manager that refers to
        // it, so it is destroyed after it.
        std::unique_ptr<QmlObject> site(QmlGeoElementFactory::create(feature));
        engine.rootContext()->setContextProperty(QStringLiteral("site"), site.get());
        // same() checks that repeated reads, and the property attachmentMananger, give one and the
        // same object. Its initFeature is null although it works over a feature, because the
        // feature did not come to it through that property.
        std::unique_ptr<QObject> popupManager(createQml(engine,
            "PopupManager {\n"
            "  popup: Popup { initGeoElement: site }\n"
            "  function same() { return attachmentManager === attachmentMananger\n"
            "    && attachmentManager === attachmentManager && attachmentManager.initFeature === null }\n"
            "  function types() { return featureTypes.length + ' ' + featureTypes[0].name }\n"
            "}"));
        QVERIFY(popupManager);
        QVariant result;
        QMetaObject::invokeMethod(popupManager.get(), "same", Q_RETURN_ARG(QVariant, result));
        QVERIFY(result.toBool());
        QMetaObject::invokeMethod(popupManager.get(), "types", Q_RETURN_ARG(QVariant, result));
        QCOMPARE(result.toString(), QStringLiteral("1 Shop"));
        auto *manager = popupManager->property("attachmentManager").value<QmlPopupAttachmentManager *>();
        QVERIFY(manager);
        // The popup manager is the parent and so owns this object; it must not be put into a
        // unique_ptr here.
        QCOMPARE(manager->parent(), popupManager.get());

        // The model starts the fetch; a second fetch meanwhile is refused.
        QmlPopupAttachmentListModel *model = manager->attachmentsModel();
        QVERIFY(model);
        // Checks the model's signals and indexes as it changes and fails the test on a breach. It
        // is attached before the rows arrive, so the filling is checked as well.
        QAbstractItemModelTester tester(model);
        QCOMPARE(manager->fetchAttachmentsStatus(), TaskStatus::TaskStatusInProgress);
        manager->fetchAttachments();
        QCOMPARE(errorText(manager),
            QStringLiteral(
                "There is a fetchAttachments operation currently in progress.Please try again after "
                "the current operation completes."));
        // The refused second call left the running fetch alone: both rows still come.
        QTRY_COMPARE_WITH_TIMEOUT(model->count(), 2, 10000);
        QCOMPARE(manager->fetchAttachmentsStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(listed(manager->attachments()), QStringLiteral("photo.png:0 notes.txt:0"));
        QCOMPARE(model->data(model->index(0), QmlPopupAttachmentListModel::PopupTypeRole).toInt(), 0);
        // The five bytes of "notes".
        QCOMPARE(model->data(model->index(1), QmlPopupAttachmentListModel::SizeRole).toDouble(), 5.0);

        // A declared manager takes its feature once.
        std::unique_ptr<QObject> declared(createQml(engine,
            "PopupAttachmentManager {\n"
            "  initFeature: site\n"
            "  function again() { initFeature = site; return error.message + ' ' + (attachmentsModel !== "
            "null)\n"
            "    + ' ' + (initFeature !== null) }\n"
            "}"));
        QVERIFY(declared);
        // Assigning again is refused even with the same feature, and the refusal changes nothing:
        // the model and the feature are both still there.
        QMetaObject::invokeMethod(declared.get(), "again", Q_RETURN_ARG(QVariant, result));
        QCOMPARE(
            result.toString(), QStringLiteral("The initFeature property can only be set once. true true"));
    }

    // Expected sizes of the 200 x 100 photo in a box of 100 x 80. Keeping the ratio takes the
    // smaller factor, min(100/200, 80/100) = 0.5, giving 100 x 50. Ignoring it fills the box.
    // Expanding takes the larger factor, 0.8, giving 160 x 80.
    void thumbnails_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("size");
        QTest::newRow("keep") << 1 << QSize(100, 50);
        QTest::newRow("ignore") << 0 << QSize(100, 80);
        QTest::newRow("expanding") << 2 << QSize(160, 80);
    }

    void thumbnails()
    {
        QFETCH(int, mode);
        QFETCH(QSize, size);
        const auto manager = fetchedManager(storeFeature());
        QVERIFY(manager);
        std::unique_ptr<QmlPopupAttachment> photo(
            attachmentNamed(manager.get(), QStringLiteral("photo.png")));
        QVERIFY(photo);
        // Watches the URL from before the first request, so that a second result, if the refused
        // request made one, would be counted.
        QSignalSpy urlChanged(photo.get(), &QmlPopupAttachment::thumbnailUrlChanged);
        photo->thumbnail(100, 80, QmlEnums::AspectRatioMode(mode));
        QCOMPARE(photo->thumbnailStatus(), TaskStatus::TaskStatusInProgress);
        // Asked while the first request still runs, so it must be refused with an error and leave
        // that request to finish.
        photo->thumbnail(100, 80, QmlEnums::AspectRatioMode(mode));
        QCOMPARE(errorText(photo.get()),
            QStringLiteral("There is a thumbnail operation currently in progress.Please try again after the "
                           "current operation completes."));
        QTRY_COMPARE_WITH_TIMEOUT(photo->thumbnailStatus(), TaskStatus::TaskStatusCompleted, 10000);
        // One change only: the refused request produced no file.
        QCOMPARE(urlChanged.count(), 1);
        const QString path = photo->thumbnailUrl().toLocalFile();
        QVERIFY2(path.startsWith(m_dir.filePath(QStringLiteral("cache"))), qPrintable(path));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), size);

        // Done, a new request is taken; the full image keeps the size.
        photo->fullImage();
        // Asked while the full image is still being made: the two have states of their own and do
        // not block each other. Called without a mode, it keeps the aspect ratio, so a 20 x 20 box
        // gives 200 x 0.1 by 100 x 0.1, that is 20 x 10.
        photo->thumbnail(20, 20);
        QTRY_COMPARE_WITH_TIMEOUT(photo->fullImageStatus(), TaskStatus::TaskStatusCompleted, 10000);
        QCOMPARE(QImageReader(photo->fullImageUrl().toLocalFile()).size(), QSize(200, 100));
        QTRY_COMPARE_WITH_TIMEOUT(photo->thumbnailStatus(), TaskStatus::TaskStatusCompleted, 10000);
        QCOMPARE(QImageReader(photo->thumbnailUrl().toLocalFile()).size(), QSize(20, 10));
    }

    // No image in the bytes, or no box to fit: the request ends Errored, with no URL and no error object.
    void thumbnailsWithoutImage()
    {
        const auto manager = fetchedManager(storeFeature());
        QVERIFY(manager);
        std::unique_ptr<QmlPopupAttachment> notes(
            attachmentNamed(manager.get(), QStringLiteral("notes.txt")));
        std::unique_ptr<QmlPopupAttachment> photo(
            attachmentNamed(manager.get(), QStringLiteral("photo.png")));
        QVERIFY(notes && photo);
        QCOMPARE(notes->popupType(), QmlEnums::PopupAttachmentType::PopupAttachmentTypeDocument);
        QSignalSpy urlChanged(notes.get(), &QmlPopupAttachment::thumbnailUrlChanged);
        notes->thumbnail(100, 80);
        // These bytes are an image, but a width of 0 leaves no box to scale into.
        photo->thumbnail(0, 80);
        QTRY_COMPARE_WITH_TIMEOUT(notes->thumbnailStatus(), TaskStatus::TaskStatusErrored, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(photo->thumbnailStatus(), TaskStatus::TaskStatusErrored, 10000);
        // The URL was empty before and stays so, hence no change signal; only the status tells of
        // the failure.
        QCOMPARE(urlChanged.count(), 0);
        QVERIFY(notes->thumbnailUrl().isEmpty());
        QCOMPARE(errorText(notes.get()), QString());
    }

    // A double holds whole numbers exactly up to 2^53 = 9007199254740992. The next one,
    // 9007199254740993, has no double of its own and rounds to the even neighbour below, which is
    // the loss the second row expects to be reported.
    void sizeAsInt_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("error");
        QTest::newRow("2^53") << (qint64(1) << 53) << QString();
        QTest::newRow("2^53 + 1") << (qint64(1) << 53) + 1
                                  << "Overflow detected on property sizeAsInt: 9007199254740993 truncated to "
                                     "9007199254740992";
    }

    void sizeAsInt()
    {
        QFETCH(qint64, size);
        QFETCH(QString, error);
        // The attachment carries only its description. No bytes are read, so the size can be a
        // mere number and no file of that length is needed.
        QmlPopupAttachment attachment(
            std::make_shared<PopupAttachmentImpl>(std::make_shared<AttachmentImpl>(
                1, QStringLiteral("big"), QStringLiteral("video/mp4"), size, nullptr)),
            nullptr);
        // The text keeps the exact digits while the double may round, so in the second row the two
        // values differ by one.
        QCOMPARE(attachment.size(), QString::number(size));
        QCOMPARE(attachment.sizeAsInt(), double(size));
        QCOMPARE(errorText(&attachment), error);
    }

    // Adds and deletes reach the store's file on apply; a revert drops them; a file that cannot be read
    // adds nothing.
    void editApplyAndRevert()
    {
        const auto feature = storeFeature();
        QVERIFY(feature);
        const auto manager = fetchedManager(feature);
        QVERIFY(manager);
        // Path of this test's own copy, which the sqlite3 tool reads at the end.
        const QString store = feature->featureTable()->path();
        const QString added = m_dir.filePath(QStringLiteral("sketch.png"));
        {
            // In a scope of its own, so that the file is closed and its bytes are on disk before
            // addAttachment reads it.
            QFile file(added);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(photoPng());
        }
        QSignalSpy changed(manager.get(), &QmlPopupAttachmentManager::attachmentsChanged);
        // No content type is given here; the check further down expects the manager to have found
        // image/png for this file.
        manager->addAttachment(QUrl::fromLocalFile(added), QString(), QStringLiteral("Sketch"));
        QVERIFY(changed.wait(10000));
        // A file that is not there still ends in attachmentsChanged, but with an error set and
        // nothing added to the list.
        manager->addAttachment(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("missing.png"))),
            QStringLiteral("image/png"), QString());
        QVERIFY(changed.wait(10000));
        QVERIFY2(errorText(manager.get()).contains(QStringLiteral("missing.png cannot be read")),
            qPrintable(errorText(manager.get())));
        std::unique_ptr<QmlPopupAttachment> notes(
            attachmentNamed(manager.get(), QStringLiteral("notes.txt")));
        manager->deleteAttachment(notes.get());
        // A pending deletion stays listed with state 2 so that it can be reverted;
        // filterAttachments leaves it out.
        QCOMPARE(listed(manager->attachments()), QStringLiteral("photo.png:0 notes.txt:2 Sketch:1"));
        QCOMPARE(listed(manager->filterAttachments()), QStringLiteral("photo.png:0 Sketch:1"));
        std::unique_ptr<QmlPopupAttachment> sketch(attachmentNamed(manager.get(), QStringLiteral("Sketch")));
        // Until applied, the attachment exists only in the edit: it is local, its URL is the
        // source file, and there is no stored attachment behind it.
        QVERIFY(sketch->local());
        QCOMPARE(sketch->contentType(), QStringLiteral("image/png"));
        QCOMPARE(sketch->attachmentUrl(), QUrl::fromLocalFile(added));
        QVERIFY(!sketch->attachment());

        // Drops both pending changes at once: Sketch disappears and notes.txt goes back to state
        // 0. The store has not been touched so far.
        manager->revertChanges();
        QCOMPARE(listed(manager->attachments()), QStringLiteral("photo.png:0 notes.txt:0"));
        // The revert emptied the edit, so both changes are made anew for the apply below.
        manager->addAttachment(
            QUrl::fromLocalFile(added), QStringLiteral("image/png"), QStringLiteral("Sketch"));
        QVERIFY(changed.wait(10000));
        notes.reset(attachmentNamed(manager.get(), QStringLiteral("notes.txt")));
        manager->deleteAttachment(notes.get());

        // This local hides the helper method of the same name for the rest of the test.
        QSignalSpy applied(manager.get(), &QmlPopupAttachmentManager::applyChangesCompleted);
        QSignalSpy applyError(manager.get(), &QmlPopupAttachmentManager::applyChangesErrorChanged);
        manager->applyChanges();
        QVERIFY(applied.wait(10000));
        // The error was null before and is null after, so no change may be signalled.
        QCOMPARE(applyError.count(), 0);
        QVERIFY(!manager->applyChangesError());
        QCOMPARE(listed(manager->attachments()), QStringLiteral("photo.png:0 Sketch:0"));
        // Read from the file itself, not through the manager. The new file has id 3, not the 2 of
        // the deleted note. The one argument fills both %1 places, as both pictures have the same
        // bytes.
        QCOMPARE(
            sqlite(store,
                QStringLiteral("SELECT attachment_id, name, content_type, length(data) FROM qgv_attachments "
                               "ORDER BY attachment_id")),
            QStringLiteral("1|photo.png|image/png|%1\n3|Sketch|image/png|%1").arg(photoPng().size()));
    }

    // Over a service: the list and the bytes come from the service, and an applied edit goes to it: the
    // deletions in one form, each file in a multipart form of its own.
    void serviceFeature()
    {
        // The service is shared and other tests change its attachments, so it is put back to its
        // first state before the ids and names are relied on.
        controlService({ { QStringLiteral("reset"), true } });
        m_tables.append(
            std::make_shared<ServiceFeatureTableImpl>(m_server->url(QStringLiteral("/FeatureServer/0"))));
        const auto feature = firstFeature(m_tables.last());
        QVERIFY(feature);
        // The popup needs its feature before the popup manager is built over it, so a lambda
        // prepares it and is called on the spot.
        PopupManagerImpl popupManager([&]() {
            auto popup = std::make_shared<PopupImpl>();
            popup->setGeoElement(feature);
            return popup;
        }());
        QVERIFY(popupManager.attachmentManager());
        // Repeated calls give the same manager. The edits below use a separate one over the same
        // feature, made by fetchedManager.
        QCOMPARE(popupManager.attachmentManager(), popupManager.attachmentManager());
        const auto manager = fetchedManager(feature);
        QVERIFY(manager);
        QCOMPARE(listed(manager->attachments()), QStringLiteral("photo.png:0 notes.txt:0"));
        std::unique_ptr<QmlPopupAttachment> photo(
            attachmentNamed(manager.get(), QStringLiteral("photo.png")));
        // The picture's bytes come from the service here. A 50 x 50 box gives the factor 50/200 =
        // 0.25, so 50 x 25.
        photo->thumbnail(50, 50);
        QTRY_COMPARE_WITH_TIMEOUT(photo->thumbnailStatus(), TaskStatus::TaskStatusCompleted, 10000);
        QCOMPARE(QImageReader(photo->thumbnailUrl().toLocalFile()).size(), QSize(50, 25));

        // Forgets the requests of loading and fetching, so that only those of the edit are counted
        // below.
        m_server->clear();
        manager->deleteAttachment(photo.get());
        QVERIFY(addFile(manager.get(), writtenFile(QStringLiteral("sketch.png"), photoPng()),
            QStringLiteral("image/png"), QStringLiteral("Sketch")));
        QSignalSpy applyError(manager.get(), &QmlPopupAttachmentManager::applyChangesErrorChanged);
        QCOMPARE(applied(manager.get()), QString());
        QCOMPARE(applyError.count(), 0);
        QCOMPARE(listed(manager->attachments()), QStringLiteral("notes.txt:0 Sketch:0"));

        const auto deletes = serviceRequests(QStringLiteral("/FeatureServer/0/1/deleteAttachments"));
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
        // The photo has id 1 in the seeded service. The ids to delete travel in a plain form,
        // unlike the files.
        QCOMPARE(HttpTestServer::body(deletes.first()), QByteArray("f=json&attachmentIds=1"));
        const auto adds = serviceRequests(QStringLiteral("/FeatureServer/0/1/addAttachment"));
        QCOMPARE(adds.size(), 1);
        // The upload has two parts: the form field f and the file. The file part's filename is the
        // name given to addAttachment, "Sketch", not the name on disk, sketch.png.
        const QJsonArray parts = adds.first().value(QStringLiteral("parts")).toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("f"));
        QCOMPARE(HttpTestServer::body(parts.at(0).toObject()), QByteArray("json"));
        const QJsonObject file = parts.at(1).toObject();
        QCOMPARE(file.value(QStringLiteral("name")).toString(), QStringLiteral("attachment"));
        QCOMPARE(file.value(QStringLiteral("filename")).toString(), QStringLiteral("Sketch"));
        QCOMPARE(file.value(QStringLiteral("contentType")).toString(), QStringLiteral("image/png"));
        QCOMPARE(HttpTestServer::body(file), photoPng());

        // The service keeps them: a fresh table reads the same list, and the new file's bytes.
        const auto again = serviceManager();
        QVERIFY(again);
        QCOMPARE(listed(again->attachments()), QStringLiteral("notes.txt:0 Sketch:0"));
        std::unique_ptr<QmlPopupAttachment> sketch(attachmentNamed(again.get(), QStringLiteral("Sketch")));
        sketch->fullImage();
        QTRY_COMPARE_WITH_TIMEOUT(sketch->fullImageStatus(), TaskStatus::TaskStatusCompleted, 10000);
        QCOMPARE(QImageReader(sketch->fullImageUrl().toLocalFile()).size(), QSize(200, 100));

        // Reverted, nothing is left to apply, and nothing is sent.
        QVERIFY(deleteNamed(manager.get(), QStringLiteral("notes.txt")));
        manager->revertChanges();
        m_server->clear();
        // With an empty edit the apply still completes without error.
        QCOMPARE(applied(manager.get()), QString());
        QCOMPARE(listed(manager->attachments()), QStringLiteral("notes.txt:0 Sketch:0"));
        // The two endings match addAttachment and deleteAttachments, so a request of either kind
        // would be counted.
        QCOMPARE(serviceRequests(QStringLiteral("Attachment")).size()
                + serviceRequests(QStringLiteral("Attachments")).size(),
            0);
    }

    // What the service does not take stays in the edit, with the reason as the apply error; what it took
    // leaves the edit, so applying again sends only the rest. The credential goes with every edit to the
    // service's own address and nowhere else.
    void serviceRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonArray>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("kept");
        QTest::newRow("file refused")
            << "addAttachment" << QJsonArray { QStringLiteral("refuse"), QStringLiteral("Too large") }
            << "The attachment \"Memo\" was not added: Too large"
            << "photo.png:0 Memo:1";
        // Deletions and uploads stand on their own: the note stays as a pending deletion while
        // Memo, sent in the same apply, is stored and has state 0.
        QTest::newRow("delete refused")
            << "deleteAttachments" << QJsonArray { QStringLiteral("refuse"), QStringLiteral("Locked") }
            << "The attachment 2 was not deleted: Locked"
            << "photo.png:0 notes.txt:2 Memo:0";
        QTest::newRow("upload fails")
            << "addAttachment" << QJsonArray { 500, QStringLiteral("Blob store offline") }
            << "The attachment \"Memo\" was not added: Blob store offline"
            << "photo.png:0 Memo:1";
        // A status of 200 does not count as success when the body holds an error. The wording is
        // plural because the request failed as a whole, whatever number of ids it carried.
        QTest::newRow("error in a 200 answer")
            << "deleteAttachments" << QJsonArray { 200, QStringLiteral("Version is locked") }
            << "The attachments 2 were not deleted: Version is locked"
            << "photo.png:0 notes.txt:2 Memo:0";
        // An address on a second listener of the test server. The upload must not follow the
        // redirect there, and serviceRefusals checks that no request reached that listener.
        const QUrl elsewhere = m_server->url(QStringLiteral("/upload"), QStringLiteral("other"));
        QTest::newRow("upload redirected elsewhere")
            << "addAttachment" << QJsonArray { 307, elsewhere.toString() }
            << QStringLiteral("The attachment \"Memo\" was not added: Redirect of a form sent to %1 refused")
                   .arg(m_server->url(QStringLiteral("/FeatureServer/0/1/addAttachment")).toString())
            << "photo.png:0 Memo:1";
    }

    // Applies a delete and an upload while one of them is set to fail, checks what stays in the
    // edit, then lifts the fault and applies again. At the end the recorded requests show what was
    // sent, where, and with which credential.
    void serviceRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonArray, fault);
        QFETCH(QString, error);
        QFETCH(QString, kept);
        controlService({ { QStringLiteral("reset"), true } });
        auto credential = std::make_shared<CredentialImpl>();
        credential->setUsername(QStringLiteral("ann"));
        credential->setPassword(QStringLiteral("s3cret"));
        const auto manager = serviceManager(credential);
        QVERIFY(manager);
        // Cleared after the list was fetched, so the records checked at the end begin with the
        // edit.
        m_server->clear();
        QVERIFY(deleteNamed(manager.get(), QStringLiteral("notes.txt")));
        QVERIFY(addFile(manager.get(), writtenFile(QStringLiteral("memo.txt"), "call back"), QString(),
            QStringLiteral("Memo")));
        // Sent only now, since the two calls above change the local edit alone and the fault has
        // to be in place just for the apply.
        controlService({ { QStringLiteral("fail"), QJsonObject { { kind, fault } } } });
        QCOMPARE(applied(manager.get()), error);
        // The same text is to be found both as the apply error and as the manager's general error.
        QCOMPARE(errorText(manager.get()), error);
        QCOMPARE(listed(manager->attachments()), kept);

        // A 0 as the fault lifts it, so the second apply goes through.
        controlService({ { QStringLiteral("fail"), QJsonObject { { kind, QJsonArray { 0 } } } } });
        QCOMPARE(applied(manager.get()), QString());
        QCOMPARE(listed(manager->attachments()), QStringLiteral("photo.png:0 Memo:0"));
        // A new table, this time without credential, shows what the service itself holds, apart
        // from the first manager's own state.
        const auto fresh = serviceManager();
        QVERIFY(fresh);
        QCOMPARE(listed(fresh->attachments()), QStringLiteral("photo.png:0 Memo:0"));

        const QString authorization
            = QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("ann:s3cret").toBase64());
        int edits = 0;
        for (const QJsonObject &record : m_server->records()) {
            // Holds for each recorded request: nothing may have gone to the other listener, not
            // even in the redirect row.
            QCOMPARE(record.value(QStringLiteral("listener")).toString(), QStringLiteral("main"));
            const QString path = record.value(QStringLiteral("path")).toString();
            if (path.endsWith(QLatin1String("/addAttachment"))
                || path.endsWith(QLatin1String("/deleteAttachments"))) {
                ++edits;
                QCOMPARE(HttpTestServer::header(record, QStringLiteral("Authorization")), authorization);
            }
        }
        // The first apply sends one delete and one upload, and the second only the one that
        // failed: 2 + 1 = 3. A 4 would mean that something already taken was sent again.
        QCOMPARE(edits, 3);
    }

    // Files added to a feature before the service has it are sent once applyEdits has added the feature,
    // each outcome in the feature's result. One the service refuses stays listed (from the store) and the
    // next applyEdits sends it again.
    void newFeatureFiles_data()
    {
        // refused names the file the service turns down, empty for none. deleteKept tells whether
        // that file is then deleted locally instead of being sent again, so it has a meaning only
        // together with a name.
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("deleteKept");
        QTest::newRow("both taken") << QString() << false;
        QTest::newRow("one refused") << QStringLiteral("Second") << false;
        QTest::newRow("one refused, then deleted") << QStringLiteral("Second") << true;
    }

    void newFeatureFiles()
    {
        QFETCH(QString, refused);
        QFETCH(bool, deleteKept);
        controlService({ { QStringLiteral("reset"), true } });
        auto table
            = std::make_shared<ServiceFeatureTableImpl>(m_server->url(QStringLiteral("/FeatureServer/0")));
        m_tables.append(table);
        // Called for its loading of the table, which the new feature is then created in; the
        // feature it gives is not used.
        QVERIFY(firstFeature(table));
        const auto feature = std::dynamic_pointer_cast<TerrikFeatureImpl>(table->createFeature());
        QVERIFY(feature);
        feature->attributes()->replaceAttribute(QStringLiteral("name"), QStringLiteral("Kiosk"));
        QSignalSpy added(table.get(), &FeatureTableImpl::addFeatureCompleted);
        table->addFeature(feature);
        // The feature is added to the table's local store. The service hears of it only through
        // applyEdits further down.
        QVERIFY(added.wait(10000));
        QVERIFY(added.first().at(1).toBool());
        {
            // This manager ends with the block, so the two files must wait for applyEdits without
            // it.
            const auto manager = fetchedManager(feature);
            QVERIFY(manager);
            QVERIFY(addFile(manager.get(), writtenFile(QStringLiteral("first.txt"), "first file"),
                QStringLiteral("text/plain"), QStringLiteral("First")));
            QVERIFY(addFile(manager.get(), writtenFile(QStringLiteral("second.txt"), "second file"),
                QStringLiteral("text/plain"), QStringLiteral("Second")));
            // Applying succeeds although the service has no such feature yet, because the files
            // are kept locally for the time being.
            QCOMPARE(applied(manager.get()), QString());
        }
        // The third entry limits the refusal to the file of that name, so First still goes
        // through.
        if (!refused.isEmpty())
            controlService({ { QStringLiteral("fail"),
                QJsonObject { { QStringLiteral("addAttachment"),
                    QJsonArray { QStringLiteral("refuse"), QStringLiteral("Too large"), refused } } } } });
        m_server->clear();

        QList<std::shared_ptr<FeatureEditResultImpl>> results;
        // Runs applyEdits once and leaves what it delivered in results. Clearing them first lets a
        // test tell an apply with nothing to do, which completes with an empty list, from an
        // earlier outcome.
        const auto apply = [&]() {
            results.clear();
            bool done = false;
            const auto connection = connect(table.get(), &ServiceFeatureTableImpl::applyEditsCompleted, this,
                [&](const QUuid &, const QList<std::shared_ptr<FeatureEditResultImpl>> &delivered) {
                    results = delivered;
                    done = true;
                });
            table->applyEdits();
            const bool finished = QTest::qWaitFor([&]() { return done; }, 10000);
            // The handler writes to the local variable done, so it must be disconnected before the
            // lambda returns, also after a timeout.
            disconnect(connection);
            return finished;
        };
        // name:error of each attachment result; the ids of those without error.
        const auto outcomes = [](const std::shared_ptr<FeatureEditResultImpl> &result, QList<qint64> *ids) {
            QStringList texts;
            for (const auto &attachment : result->attachmentResults()) {
                texts << (attachment->error() ? attachment->error()->message() : QStringLiteral("ok"));
                if (!attachment->error())
                    ids->append(attachment->objectId());
                // Puts an extra word into the text, so that a result with another operation makes
                // the comparison with "ok|ok" fail.
                if (attachment->editOperation() != Qelvo::TerrikRuntime::EditOperation::EditOperationAdd)
                    texts << QStringLiteral("not an add");
            }
            return texts.join(QLatin1Char('|'));
        };
        // Bytes of each file the service was sent, by name.
        const auto uploads = [&](qint64 objectId) {
            QStringList texts;
            for (const QJsonObject &record :
                serviceRequests(QStringLiteral("/FeatureServer/0/%1/addAttachment").arg(objectId))) {
                // An upload also carries the form field f, so only parts named attachment are
                // taken. First then reads "First=first file".
                for (const QJsonValue &part : record.value(QStringLiteral("parts")).toArray()) {
                    if (part.toObject().value(QStringLiteral("name")).toString()
                        == QLatin1String("attachment"))
                        texts << part.toObject().value(QStringLiteral("filename")).toString()
                                + QLatin1Char('=') + QString::fromUtf8(HttpTestServer::body(part.toObject()));
                }
            }
            return texts.join(QLatin1Char(' '));
        };
        // Reads the list through a new table, so nothing held locally by the first one can show
        // up. "no list" stands for a load or fetch that failed and matches none of the expected
        // lists.
        const auto serviceList = [&](qint64 objectId) {
            auto fresh = std::make_shared<ServiceFeatureTableImpl>(
                m_server->url(QStringLiteral("/FeatureServer/0")));
            m_tables.append(fresh);
            const auto again = firstFeature(fresh, objectId);
            const auto manager = again ? fetchedManager(again) : nullptr;
            return manager ? listed(manager->attachments()) : QStringLiteral("no list");
        };

        QVERIFY(apply());
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first()->editOperation(), Qelvo::TerrikRuntime::EditOperation::EditOperationAdd);
        QVERIFY(!results.first()->error());
        const qint64 objectId = results.first()->objectId();
        QVERIFY(objectId > 0);
        // This feature object was made before the service gave out an id, so it has to be told to
        // take over the new one. The checks and request paths below depend on it.
        QVERIFY(feature->refreshObjectId());
        QCOMPARE(feature->objectId(), objectId);
        QList<qint64> ids;
        // File results hang on the feature's own result, in the order the files were added. A
        // refused file does not make the adding of the feature an error.
        QCOMPARE(outcomes(results.first(), &ids),
            refused.isEmpty() ? QStringLiteral("ok|ok")
                              : QStringLiteral("ok|The attachment \"Second\" was not added: Too large"));
        // The refused file was sent as well, so both uploads are recorded in every row.
        QCOMPARE(uploads(objectId), QStringLiteral("First=first file Second=second file"));
        // Listed with the service's ids; a refused file is still listed, from the table's store.
        {
            const auto manager = fetchedManager(feature);
            QVERIFY(manager);
            // The refused file is listed with state 0, not 1: for the manager it is already
            // applied, and sending it is left to applyEdits.
            QCOMPARE(listed(manager->attachments()), QStringLiteral("First:0 Second:0"));
            if (deleteKept) {
                // The kept file leaves the store; the service is not asked.
                m_server->clear();
                QVERIFY(deleteNamed(manager.get(), refused));
                QCOMPARE(applied(manager.get()), QString());
                QCOMPARE(listed(manager->attachments()), QStringLiteral("First:0"));
                QCOMPARE(serviceRequests(QStringLiteral("/deleteAttachments")).size(), 0);
                // First left the store when the service took it and Second has now been deleted,
                // so no row remains.
                QCOMPARE(sqlite(table->path(), QStringLiteral("SELECT count(*) FROM qgv_attachments")),
                    QStringLiteral("0"));
                // With the kept file gone there is nothing to send again, so the apply delivers no
                // result. The rest of the test is about sending again and does not concern this
                // row.
                QVERIFY(apply());
                QVERIFY(results.isEmpty());
                QCOMPARE(uploads(objectId), QString());
                return;
            }
        }
        QCOMPARE(serviceList(objectId), refused.isEmpty() ? QStringLiteral("First:0 Second:0") : "First:0");
        // The store keeps just what the service has not taken: the refused name, or no rows and so
        // an empty string when both were taken.
        QCOMPARE(sqlite(table->path(), QStringLiteral("SELECT name FROM qgv_attachments")), refused);
        if (refused.isEmpty()) {
            // The service numbers attachments for each feature, so the new feature's files begin
            // at 1 although site 1 has files of its own.
            QCOMPARE(ids, (QList<qint64> { 1, 2 }));
            return;
        }

        controlService({ { QStringLiteral("fail"),
            QJsonObject { { QStringLiteral("addAttachment"), QJsonArray { 0 } } } } });
        m_server->clear();
        QVERIFY(apply());
        QCOMPARE(results.size(), 1);
        // The feature itself is not added again. It has a result only as the bearer of its file's
        // outcome, under the id it already has.
        QCOMPARE(results.first()->objectId(), objectId);
        QVERIFY(!results.first()->error());
        ids.clear();
        QCOMPARE(outcomes(results.first(), &ids), QStringLiteral("ok"));
        // The refused attempt used up no id, so Second gets 2.
        QCOMPARE(ids, (QList<qint64> { 2 }));
        QCOMPARE(uploads(objectId), QStringLiteral("Second=second file"));
        QCOMPARE(serviceList(objectId), QStringLiteral("First:0 Second:0"));
        QCOMPARE(sqlite(table->path(), QStringLiteral("SELECT count(*) FROM qgv_attachments")),
            QStringLiteral("0"));

        // Nothing is left: a further apply sends nothing.
        m_server->clear();
        QVERIFY(apply());
        QVERIFY(results.isEmpty());
        QCOMPARE(uploads(objectId), QString());
    }

    // The rows of a manager's model: filled when the fetch the model started completes, loaded and given
    // a thumbnail as they are read, and rebuilt whole when the filter changes.
    void listModelRows()
    {
        const auto feature = storeFeature();
        QVERIFY(feature);
        // Built directly and not through fetchedManager, because here the request for the model
        // has to start the fetch.
        QmlPopupAttachmentManager manager(std::make_shared<PopupAttachmentManagerImpl>(feature), nullptr);
        QmlPopupAttachmentListModel *model = manager.attachmentsModel();
        QVERIFY(model);
        QAbstractItemModelTester tester(model);
        using M = QmlPopupAttachmentListModel;
        QList<int> countsSeen;
        connect(model, &QmlListModel::countChanged, this, [&] { countsSeen.append(model->count()); });
        QCOMPARE(model->count(), 0);
        QCOMPARE(manager.fetchAttachmentsStatus(), TaskStatus::TaskStatusInProgress);
        QTRY_COMPARE_WITH_TIMEOUT(model->count(), 2, 10000);
        // count is told at the reset, before the rows come back.
        QCOMPARE(countsSeen, QList<int>({ 0 }));
        QCOMPARE(model->roleNames().value(Qt::DisplayRole), QByteArray("name"));
        QCOMPARE(model->roleNames().value(M::FullImageUrlRole), QByteArray("fullImageUrl"));
        // The rows cannot be changed through the model; edits go through the manager.
        QVERIFY(!model->setData(model->index(0), QStringLiteral("x"), M::NameRole));

        // Reading the thumbnail asks for one of 64 by 64, keeping the aspect ratio; the row follows it.
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QCOMPARE(model->data(model->index(0), M::NameRole).toString(), QStringLiteral("photo.png"));
        QCOMPARE(model->data(model->index(0), M::SizeRole).toString(), QString::number(photoPng().size()));
        // The first read gives an empty URL at once and starts the request in the background. The
        // view learns of the result by a dataChanged signal.
        QVERIFY(model->data(model->index(0), M::ThumbnailUrlRole).toUrl().isEmpty());
        // Loading the row may signal changes of other roles, so the signals are searched for one
        // that names exactly the thumbnail role.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(changed.cbegin(), changed.cend(),
                                     [](const QList<QVariant> &signal) {
                                         return signal.at(2).value<QVector<int>>()
                                             == QVector<int>({ M::ThumbnailUrlRole });
                                     }),
            10000);
        const QUrl thumbnail = model->data(model->index(0), M::ThumbnailUrlRole).toUrl();
        // 64/200 = 0.32 is the smaller factor for the 64 x 64 box, so 200 x 100 becomes 64 x 32.
        QCOMPARE(QImageReader(thumbnail.toLocalFile()).size(), QSize(64, 32));

        // Size and mode matter only to later requests; an unchanged value tells nothing.
        QSignalSpy widths(model, &M::thumbnailWidthChanged);
        // The width is already 64, so only the step to 20 is signalled.
        model->setThumbnailWidth(64);
        model->setThumbnailWidth(20);
        QCOMPARE(widths.count(), 1);

        // get() makes a new wrapper on each call, for the caller to free; two calls for one row
        // give two objects. A row outside the range, such as 2 with two rows, gives null.
        std::unique_ptr<QmlPopupAttachment> first(model->get(0));
        std::unique_ptr<QmlPopupAttachment> second(model->get(0));
        QVERIFY(first && second && first != second);
        QVERIFY(!model->get(2));

        std::unique_ptr<QmlPopupAttachment> notes(attachmentNamed(&manager, QStringLiteral("notes.txt")));
        manager.deleteAttachment(notes.get());
        // Watched only from here on, after the deletion was marked, so that the one reset counted
        // below is that of the filter.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy filters(model, &M::applyFilterChanged);
        // The filter hides the attachment marked for deletion, so two rows become one. Setting the
        // same value again must neither signal nor rebuild.
        model->setApplyFilter(true);
        model->setApplyFilter(true);
        QCOMPARE(filters.count(), 1);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->count(), 1);
        // Script wrappers outlive the rows.
        QCOMPARE(first->name(), QStringLiteral("photo.png"));
    }
};

// Supplies main() with the application object that the event loops behind the waits above need.
// The moc output is included after it because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestPopupAttachments)
#include "tst_popupattachments.moc"
