/*
 * Runs a service feature table, its features, attachments and edit log against a local HTTP server
 * that plays the feature service. One server lasts for the whole run and is reset before each
 * test; the tests then load a table, start an asynchronous task and wait for its status or result
 * while the event loop spins. Outcomes are checked from three sides: the state the QML-facing
 * objects report, the requests the server recorded, and the rows in the table's store file. A
 * failure or an object id is set through a control request, which has to reach the service before
 * the step it is meant for. The store is read with the sqlite3 program, so that must be on the
 * path.
 */
#include "AttachmentImpl.h"
#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "GeometryImpl.h"
#include "HttpTestServer.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "QmlAttachment.h"
#include "QmlAttachmentListModel.h"
#include "QmlEditResult.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlFeatureEditResult.h"
#include "QmlFeatureQueryResult.h"
#include "QmlField.h"
#include "QmlQueryParameters.h"
#include "QmlRelatedFeatureQueryResult.h"
#include "QmlRelatedQueryParameters.h"
#include "QmlRequestConfiguration.h"
#include "QmlServiceFeatureTable.h"
#include "QmlTerrikFeature.h"
#include "QueryParametersImpl.h"
#include "ServiceFeatureTableImpl.h"
#include "TerrikFeatureImpl.h"
#include "TestHooks.h"
#include "TestPaths.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using TaskStatus = QmlEnums::TaskStatus;

namespace {

// Built during static initialisation, before QTEST_MAIN creates the application, so testData() has
// to work without one. The server gets the path in initTestCase.
const QString fixture = TestPaths::testData() + QStringLiteral("/featureservice.json");

// The sqlite3 program's answer on a store file.
QString sqlite(const QString &path, const QString &sql)
{
    // A separate process reads the file, so an answer shows what was really written to disk and
    // not what the table holds in memory. Failures come back as text: a QCOMPARE then prints the
    // reason, and toLongLong() on it gives 0.
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    // waitForFinished() is also false when the program could not be started. Standard error is
    // empty then, and the answer is the bare prefix.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    // The trailing newline goes, so a one-row answer compares directly. Columns stay joined by
    // sqlite3's default separator, which is why a row of two columns reads like "parcels|add".
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Goes through the property's own count and at callbacks, as the QML engine does. The list is
// taken by value because the callbacks want a non-const pointer to it. The pointers are passed on
// just as at() gave them, and loadsTheLayerAndRefusesLateWrites deletes the fields it gets this
// way.
template<typename T>
QList<T *> listOf(QQmlListProperty<T> list)
{
    QList<T *> items;
    for (int i = 0; i < list.count(&list); ++i)
        items.append(list.at(&list, i));
    return items;
}

// A null result gives an empty list, so a caller's size check also catches a missing result. A
// feature of another class is kept as a null entry and still counts towards the size. The tests
// that use the features delete them or put them in a unique_ptr.
QList<QmlTerrikFeature *> featuresOf(QmlFeatureQueryResult *result)
{
    QList<QmlTerrikFeature *> features;
    QmlFeatureIterator *iterator = result ? result->iterator() : nullptr;
    while (iterator && iterator->hasNext())
        features.append(qobject_cast<QmlTerrikFeature *>(iterator->next()));
    return features;
}

// Reads the implementation's attributes directly, past the QML layer. An attribute the feature
// does not hold comes back as an invalid QVariant, which idsOnlyFeaturesLoadTheRest relies on to
// tell missing from empty.
QVariant attribute(QmlFeature *feature, const QString &name)
{
    return feature->rtFeatureImplSP()->attributes()->attributeValue(name);
}

} // namespace

// Qt Test runs the private slots as tests and feeds each the rows of its _data function where
// there is one. The helpers above them share the one server, so a test must not count on what an
// earlier one did to the service.
class TestServiceFeatureTable : public QObject
{
    Q_OBJECT

    // The mapping portal's fixtures, written by the tests that need them.
    QTemporaryDir m_portal;
    // Declared after m_portal on purpose: members are destroyed in reverse order, so the server
    // goes before the directory it was given.
    std::unique_ptr<HttpTestServer> m_server;
    QNetworkAccessManager m_network;

    // Layer 0 is the parcels table that most tests open, and layer 1 is the zones table related to
    // it. The server must be running, since the URL comes from it.
    QUrl layerUrl(int layer) { return m_server->url(QStringLiteral("/FeatureServer/%1").arg(layer)); }

    // Tells the service what to do next (see featureservice.py).
    void control(const QJsonObject &body) { control(QJsonDocument(body).toJson()); }
    // Raw text for integers a QJsonValue would round.
    void control(const QByteArray &body)
    {
        // The call returns after the service has answered, so the next request a test sends
        // already meets the new behaviour.
        QNetworkRequest request(m_server->url(QStringLiteral("/FeatureServer/control")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *reply = m_network.post(request, body);
        // The spy cannot miss the signal: the reply finishes from the event loop, which does not
        // run again until wait().
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        reply->deleteLater();
    }

    // The requests of one kind the service received, bodies parsed.
    QList<QJsonObject> requests(const QString &method, const QString &path)
    {
        // Method and path must both match exactly. A GET has no body and yields an empty object,
        // but it still counts, so the size of the list tells how many requests were made. Large
        // integers may be rounded by the parsing, which is why objectIdBeyondDoubles searches the
        // raw bytes instead.
        QList<QJsonObject> found;
        for (const QJsonObject &record : m_server->records()) {
            if (record.value(QStringLiteral("method")).toString() == method
                && record.value(QStringLiteral("path")).toString() == path)
                found.append(QJsonDocument::fromJson(HttpTestServer::body(record)).object());
        }
        return found;
    }

    // Gives a loaded table, or null after printing the load error, so callers check the pointer
    // before going on. The caller owns the table.
    std::unique_ptr<QmlServiceFeatureTable> loadedTable(int layer = 0)
    {
        auto table = std::make_unique<QmlServiceFeatureTable>();
        table->setUrl(layerUrl(layer));
        table->load();
        // The wait ends as soon as the status is neither NotLoaded nor Loading, so a failed load
        // is noticed at once and does not use up the ten seconds. The second check then tells
        // Loaded from FailedToLoad.
        if (!QTest::qWaitFor(
                [&]() {
                    return table->loadStatus() != QmlEnums::LoadStatus::LoadStatusLoading
                        && table->loadStatus() != QmlEnums::LoadStatus::LoadStatusNotLoaded;
                },
                10000)
            || table->loadStatus() != QmlEnums::LoadStatus::LoadStatusLoaded) {
            // The error object belongs to the caller. After a plain timeout there may be none, so
            // null is printed as an empty message.
            std::unique_ptr<QmlError> error(table->loadError());
            qWarning() << "load failed:" << (error ? error->message() : QString());
            return nullptr;
        }
        return table;
    }

    // The features a query with the where clause answers, from the service.
    QList<QmlTerrikFeature *> query(QmlServiceFeatureTable *table, const QString &where)
    {
        // The parameters live until the function returns, which covers the whole wait. With the
        // manual cache mode set, the same call answers from the store without a request.
        QmlQueryParameters parameters;
        parameters.setWhereClause(where);
        const QString taskId = table->queryFeatures(&parameters);
        // Results are kept by task id, so this picks the answer to its own query even if others
        // are running. A timeout gives an empty list, which looks the same as a query without
        // matches.
        if (!QTest::qWaitFor([&]() { return table->queryFeaturesResults().contains(taskId); }, 10000))
            return {};
        return featuresOf(table->queryFeaturesResults().value(taskId).value<QmlFeatureQueryResult *>());
    }

    // Makes a parcel that belongs to no edit yet: nothing reaches the store or the log until the
    // test calls addFeature. Null means the table did not create a TerrikFeature.
    std::unique_ptr<QmlTerrikFeature> newParcel(QmlServiceFeatureTable *table, const QString &name)
    {
        std::unique_ptr<QmlTerrikFeature> feature(qobject_cast<QmlTerrikFeature *>(table->createFeature()));
        if (!feature)
            return nullptr;
        feature->rtFeatureImplSP()->attributes()->replaceAttribute(QStringLiteral("name"), name);
        // The ring is closed, with 9,9 as both first and last point, and forms the single part
        // that addAndApplyEdits looks for in the request.
        feature->rtFeatureImplSP()->setGeometry(QGVImpl::GeometryImpl::fromJson(QStringLiteral(
            R"({"type":"polygon","parts":[[[9,9],[10,9],[10,10],[9,9]]],"spatialReference":{"wkid":4326}})")));
        return feature;
    }

private slots:
    void initTestCase()
    {
        // The portal directory is still empty here; initItemOpensThePortalItemsService writes its
        // item into it while the server is running. If the server does not start, Qt Test runs
        // none of the tests.
        m_server = std::make_unique<HttpTestServer>(QString(), QString(), m_portal.path(), fixture);
        QVERIFY(m_server->start());
    }

    // Qt Test calls this before each test and each data row. Without the reset, a failure or a
    // next object id set by one test would carry over, and addAndApplyEdits could not expect 4 as
    // the first new id.
    void init()
    {
        QGVImpl::TestHooks::reset();
        control({ { QStringLiteral("reset"), true } });
        // Cleared last, because the reset itself is a request and would otherwise show up in the
        // records a test counts.
        m_server->clear();
    }

    // An empty error means the source must create an object. Otherwise creation must fail, with
    // this text somewhere in the component's error.
    void registration_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        // These types are handed out by tables and features and may be named in QML but not
        // created there. For Attachment the source ends in "Attachment {}" and the expected text
        // is "The Terrik type Attachment is not creatable".
        for (const char *name : { "TerrikFeature", "Attachment", "TerrikFeatureTable",
                 "RelatedFeatureQueryResult", "EditResult", "FeatureEditResult" })
            QTest::newRow(name)
                << QStringLiteral("import Qelvo.TerrikRuntime 100.4\n%1 {}").arg(QLatin1String(name))
                << QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        // Together with the next row this pins the version in which the type appears: importing
        // 100.0 must not know it, while 100.3 must create it.
        QTest::newRow("RelatedQueryParameters under 100.0")
            << "import Qelvo.TerrikRuntime 100.0\nRelatedQueryParameters {}"
            << "RelatedQueryParameters is not a type";
        QTest::newRow("RelatedQueryParameters")
            << "import Qelvo.TerrikRuntime 100.3\nRelatedQueryParameters {}" << QString();
        // The table itself has to be there from 100.0 on.
        QTest::newRow("ServiceFeatureTable")
            << "import Qelvo.TerrikRuntime 100.0\nServiceFeatureTable {}" << QString();
    }

    void registration()
    {
        QFETCH(QString, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The data is set directly with an empty URL, so the component is ready or in error at
        // once and create() needs no wait.
        component.setData(("import QtQml 2.15\n" + source).toUtf8(), QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(component.errorString()));
            return;
        }
        QVERIFY(!object);
        // Compared with contains() because errorString() puts the position of the error in front
        // of the message.
        QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
    }

    // Creates the table from QML, so the url is written the way an app writes it, then checks what
    // the layer's description filled in. After that it tries three setters on the loaded table:
    // url and advanced symbology are refused with an error, while a request configuration is still
    // accepted.
    void loadsTheLayerAndRefusesLateWrites()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                                         "ServiceFeatureTable { url: \"%1\" }")
                              .arg(layerUrl(0).toString())
                              .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        // The unique_ptr keeps ownership and this is a borrowed view of it. A cast from null gives
        // null, so the next check covers both a failed creation and a wrong type.
        auto *table = qobject_cast<QmlServiceFeatureTable *>(object.get());
        QVERIFY2(table, qPrintable(component.errorString()));
        table->load();
        QTRY_COMPARE(table->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(table->featureTableType(), QmlEnums::FeatureTableType::FeatureTableTypeServiceFeatureTable);
        QStringList names;
        // The names are collected in the order of the layer's fields, and the comparison below
        // depends on that order. Each field object is the test's to delete.
        for (QmlField *field : listOf(table->fields())) {
            names.append(field->name());
            delete field;
        }
        QCOMPARE(names, QStringList({ "objectid", "globalid", "name", "zone_id", "shape" }));
        QCOMPARE(table->objectIdField(), QStringLiteral("objectid"));
        QCOMPARE(table->globalIdField(), QStringLiteral("globalid"));
        QVERIFY(table->hasAttachments());
        QCOMPARE(table->serviceLayerId(), QStringLiteral("0"));
        QCOMPARE(table->geometryType(), QmlEnums::GeometryType::GeometryTypePolygon);
        QCOMPARE(listOf(table->featureTemplates()).size(), 1);
        // One load may ask for the layer's description once. A second GET here would mean it is
        // fetched again, for instance by a property read.
        QCOMPARE(requests(QStringLiteral("GET"), QStringLiteral("/FeatureServer/0")).size(), 1);

        // The new URL points to another layer, so the refusal cannot be mistaken for a setter that
        // ignores an unchanged value. A refused write keeps the old URL and sends no change
        // signal, but does set the error.
        const QUrl before = table->url();
        QSignalSpy urls(table, &QmlServiceFeatureTable::urlChanged);
        table->setUrl(layerUrl(1));
        QCOMPARE(table->url(), before);
        QCOMPARE(urls.count(), 0);
        QCOMPARE(
            errorText(table), QStringLiteral("Cannot set url on a service feature table after it's loaded"));
        table->setUseAdvancedSymbology(false);
        QCOMPARE(errorText(table),
            QStringLiteral("Cannot set Terrik feature table to use advanced symbology after it's loaded"));
        // Shows the contrast: this property may change after loading, so its signal must come.
        QSignalSpy configurations(table, &QmlServiceFeatureTable::requestConfigurationChanged);
        QmlRequestConfiguration configuration;
        table->setRequestConfiguration(&configuration);
        QCOMPARE(configurations.count(), 1);
    }

    void loadFailsWithTheServiceMessage()
    {
        // The fail object maps an operation to a code and a message. Here the code is 200, so the
        // load has to fail on what the answer says, and the message must reach loadError() word
        // for word.
        control({ { QStringLiteral("fail"),
            QJsonObject { { QStringLiteral("describe"),
                QJsonArray { 200, QStringLiteral("Layer is being rebuilt") } } } } });
        // Built by hand because loadedTable() returns null when a load fails, and this test needs
        // the failed table itself.
        QmlServiceFeatureTable table;
        table.setUrl(layerUrl(0));
        table.load();
        QTRY_COMPARE(table.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        std::unique_ptr<QmlError> error(table.loadError());
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Layer is being rebuilt"));
    }

    void initLayerId_data()
    {
        // The type of the written value picks the setter in the test: text goes to setInitLayerId
        // and a number to setInitLayerIdAsInt. What is read back is text in both cases.
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("text") << QVariant(QStringLiteral("12")) << "12";
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << "0";
        // Seven digits are enough to show a number printed with the default six-digit precision,
        // which would read 1.23457e+06.
        QTest::newRow("number") << QVariant(1234567.0) << "1234567";
        QTest::newRow("fraction is cut") << QVariant(12.7) << "12";
    }

    void initLayerId()
    {
        QFETCH(QVariant, written);
        QFETCH(QString, read);
        // The table is not loaded and has no URL, since the property works without a service.
        QmlServiceFeatureTable table;
        QStringList order;
        // Both signals must come once for either setter, the text one first, because the two
        // properties are views of the same value.
        connect(&table, &QmlServiceFeatureTable::initLayerIdChanged, this, [&]() { order << "id"; });
        connect(&table, &QmlServiceFeatureTable::initLayerIdAsIntChanged, this, [&]() { order << "asInt"; });
        if (written.userType() == QMetaType::QString)
            table.setInitLayerId(written.toString());
        else
            table.setInitLayerIdAsInt(written.toDouble());
        QCOMPARE(table.initLayerId(), read);
        QCOMPARE(order, QStringList({ "id", "asInt" }));
    }

    void queriesSendTheDefinitionExpression()
    {
        auto table = loadedTable();
        QVERIFY(table);
        // The table joins this with the clause of each query. Of the lots that match by name,
        // South lot is in zone 20 and drops out, which leaves two.
        table->setDefinitionExpression(QStringLiteral("zone_id = 10"));
        const auto features = query(table.get(), QStringLiteral("name LIKE '%lot'"));
        QCOMPARE(features.size(), 2);
        for (QmlTerrikFeature *feature : features) {
            QVERIFY(feature);
            QCOMPARE(
                feature->featureObjectType(), QmlEnums::FeatureObjectType::FeatureObjectTypeTerrikFeature);
            // A query without field options brings whole features, so they count as loaded without
            // a call to load().
            QCOMPARE(feature->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
            QCOMPARE(attribute(feature, QStringLiteral("zone_id")).toInt(), 10);
            delete feature;
        }
        const auto sent = requests(QStringLiteral("POST"), QStringLiteral("/FeatureServer/0/query"));
        QCOMPARE(sent.size(), 1);
        // Each side gets its own parentheses, so an OR inside one clause cannot change how the
        // other applies.
        QCOMPARE(sent.first().value(QStringLiteral("where")).toString(),
            QStringLiteral("(name LIKE '%lot') AND (zone_id = 10)"));
    }

    void idsOnlyFeaturesLoadTheRest()
    {
        auto table = loadedTable();
        QVERIFY(table);
        QmlQueryParameters parameters;
        parameters.setWhereClause(QStringLiteral("objectid = 3"));
        // The same parameters go out twice with different field options. Queries may overlap,
        // unlike operations such as applyEdits, so both calls must return a valid task id.
        const QString first = table->queryFeaturesWithFieldOptions(
            &parameters, QmlEnums::QueryFeatureFields::QueryFeatureFieldsIdsOnly);
        const QString second = table->queryFeaturesWithFieldOptions(
            &parameters, QmlEnums::QueryFeatureFields::QueryFeatureFieldsMinimum);
        QVERIFY(first != QmlCancelable::invalidTaskId() && second != QmlCancelable::invalidTaskId());
        QTRY_VERIFY(
            table->queryFeaturesResults().contains(first) && table->queryFeaturesResults().contains(second));
        // Read after both results are in, so both requests have been recorded by now.
        const auto sent = requests(QStringLiteral("POST"), QStringLiteral("/FeatureServer/0/query"));
        QCOMPARE(sent.size(), 2);
        // The two requests run at once and may arrive in either order.
        QStringList outFields;
        // Each field list becomes one string, for example objectid, globalid and name become
        // "objectid,globalid,name". Sorting then gives a fixed order whichever request came first,
        // as the shorter string is a prefix of the longer.
        for (const QJsonObject &body : sent)
            outFields.append(
                body.value(QStringLiteral("outFields")).toVariant().toStringList().join(QLatin1Char(',')));
        outFields.sort();
        QCOMPARE(outFields, QStringList({ "objectid", "objectid,globalid,name" }));
        const auto features
            = featuresOf(table->queryFeaturesResults().value(first).value<QmlFeatureQueryResult *>());
        QCOMPARE(features.size(), 1);
        std::unique_ptr<QmlTerrikFeature> east(features.first());
        // A feature with just its ids counts as not loaded, and a field it lacks is invalid rather
        // than empty. load() fetches the rest and announces the change of attributes.
        QCOMPARE(east->loadStatus(), QmlEnums::LoadStatus::LoadStatusNotLoaded);
        QVERIFY(!attribute(east.get(), QStringLiteral("name")).isValid());
        QSignalSpy attributes(east.get(), &QmlFeature::attributesChanged);
        east->load();
        QTRY_COMPARE(east->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(attribute(east.get(), QStringLiteral("name")).toString(), QStringLiteral("East lot"));
        QVERIFY(attributes.count() >= 1);
    }

    void manualCacheReadsOnlyWhatWasPopulated()
    {
        auto table = loadedTable();
        QVERIFY(table);
        // From here on queries read the local store, and populateFromService is what fills it.
        table->setFeatureRequestMode(QmlEnums::FeatureRequestMode::FeatureRequestModeManualCache);
        QmlQueryParameters parameters;
        parameters.setWhereClause(QStringLiteral("zone_id = 10"));
        QVERIFY(table->populateFromService(&parameters, true, {}) != QmlCancelable::invalidTaskId());
        QTRY_COMPARE(table->populateFromServiceStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> populated(table->populateFromServiceResult());
        const auto fetched = featuresOf(populated.get());
        QCOMPARE(fetched.size(), 2);
        qDeleteAll(fetched);
        // Drops the populate request, so the count of zero further down covers the local queries
        // alone.
        m_server->clear();
        auto local = query(table.get(), QStringLiteral("1 = 1"));
        QCOMPARE(local.size(), 2);
        qDeleteAll(local);
        // The definition expression must hold for the cache as well. The query's own clause is
        // empty here, so it is the expression that narrows two rows to one.
        table->setDefinitionExpression(QStringLiteral("name = 'North lot'"));
        local = query(table.get(), QString());
        QCOMPARE(local.size(), 1);
        qDeleteAll(local);
        QCOMPARE(requests(QStringLiteral("POST"), QStringLiteral("/FeatureServer/0/query")).size(), 0);
        // A second population with clearCache empties the cache first.
        parameters.setWhereClause(QStringLiteral("zone_id = 20"));
        table->setDefinitionExpression(QString());
        // The status is still Completed from the first run. The wait below works because starting
        // the task has to change the status before the call returns.
        table->populateFromService(&parameters, true, {});
        QTRY_COMPARE(table->populateFromServiceStatus(), TaskStatus::TaskStatusCompleted);
        local = query(table.get(), QString());
        // Rows of zone 10 would still be found here if the cache had been kept, since neither the
        // query nor the table filters now.
        QCOMPARE(local.size(), 1);
        QCOMPARE(attribute(local.first(), QStringLiteral("name")).toString(), QStringLiteral("South lot"));
        qDeleteAll(local);
    }

    // Follows one new parcel all the way: into the store and its edit log, out to the service, and
    // back with the id the service gave it. A last step checks that a null argument is turned down
    // quietly.
    void addAndApplyEdits()
    {
        auto table = loadedTable();
        QVERIFY(table);
        auto feature = newParcel(table.get(), QStringLiteral("West lot"));
        QVERIFY(feature);
        table->addFeature(feature.get());
        QTRY_COMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusCompleted);
        // The store's own log, read by the sqlite3 program.
        const QString store = table->rtServiceFeatureTableImpl()->path();
        QCOMPARE(sqlite(store, QStringLiteral("SELECT table_name, operation FROM qgv_edits")),
            QStringLiteral("parcels|add"));
        // Until the service gives it one, a new row has an id no service row has.
        QVERIFY(
            sqlite(store, QStringLiteral("SELECT objectid FROM parcels WHERE shape IS NOT NULL")).toLongLong()
            < 0);
        // Counts the additions still waiting in the log. The result is text, like the object ids.
        table->addedFeaturesCount();
        QTRY_COMPARE(table->addedFeaturesCountStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(table->addedFeaturesCountResult(), QStringLiteral("1"));

        QSignalSpy statuses(table.get(), &QmlServiceFeatureTable::applyEditsStatusChanged);
        const QString first = table->applyEdits();
        QVERIFY(first != QmlCancelable::invalidTaskId());
        // The first call has already marked the operation as running before the event loop turns,
        // so the second is refused straight away. It sets the error but starts nothing.
        QCOMPARE(table->applyEdits(), QmlCancelable::invalidTaskId());
        QCOMPARE(errorText(table.get()),
            QStringLiteral(
                "There is an applyEdits operation currently in progress.Please try again after the "
                "current operation completes."));
        // The one change is the start of the first call. The refused call must not touch the
        // status.
        QCOMPARE(statuses.count(), 1);
        QTRY_COMPARE(table->applyEditsStatus(), TaskStatus::TaskStatusCompleted);

        const auto sent = requests(QStringLiteral("POST"), QStringLiteral("/FeatureServer/0/edits"));
        QCOMPARE(sent.size(), 1);
        // The parcel travels as an entry of "adds", with its attributes and its geometry as
        // separate objects.
        const QJsonObject added = sent.first().value(QStringLiteral("adds")).toArray().first().toObject();
        QCOMPARE(
            added.value(QStringLiteral("attributes")).toObject().value(QStringLiteral("name")).toString(),
            QStringLiteral("West lot"));
        QVERIFY2(
            added.value(QStringLiteral("geometry")).toObject().value(QStringLiteral("parts")).toArray().size()
                == 1,
            QJsonDocument(added).toJson().constData());

        auto results = table->applyEditsResult();
        QCOMPARE(results.count(&results), 1);
        // at() creates a result object for the caller to own, hence the unique_ptr. The checks
        // with index 1 and -1 show that an index outside the list gives null.
        std::unique_ptr<QmlFeatureEditResult> result(results.at(&results, 0));
        QCOMPARE(result->editOperation(), QmlEnums::EditOperation::EditOperationAdd);
        // The service's own parcels have ids 1 to 3, so the first one added gets 4.
        QCOMPARE(result->objectId(), QStringLiteral("4"));
        QVERIFY(!result->editError());
        QVERIFY(!result->globalId().isEmpty());
        QVERIFY(!results.at(&results, 1));
        QVERIFY(!results.at(&results, -1));
        // The feature takes the service's id, and the log is empty again.
        QVERIFY(feature->refreshObjectId());
        QCOMPARE(feature->rtFeatureImplSP()->objectId(), qint64(4));
        QCOMPARE(sqlite(store, QStringLiteral("SELECT count(*) FROM qgv_edits")), QStringLiteral("0"));
        QCOMPARE(sqlite(store, QStringLiteral("SELECT name FROM parcels WHERE objectid = 4")),
            QStringLiteral("West lot"));

        // Null parameters make the call return the invalid id and leave both status and error as
        // they are, unlike a call refused because another is running.
        QSignalSpy populated(table.get(), &QmlServiceFeatureTable::populateFromServiceStatusChanged);
        QSignalSpy errors(table.get(), &QmlObject::errorChanged);
        QCOMPARE(table->populateFromService(nullptr, true, {}), QmlCancelable::invalidTaskId());
        QCOMPARE(populated.count(), 0);
        QCOMPARE(errors.count(), 0);
    }

    // The log keeps one entry per feature, which stands for the net effect to send. An update of
    // an unsent add stays an add, deleting that feature removes the entry, and deleting an updated
    // service feature leaves a delete.
    void editLogMerges()
    {
        auto table = loadedTable();
        QVERIFY(table);
        const QString store = table->rtServiceFeatureTableImpl()->path();
        auto added = newParcel(table.get(), QStringLiteral("Temporary"));
        table->addFeature(added.get());
        QTRY_COMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusCompleted);
        // The service does not know the row yet, so an update entry would have nothing to refer
        // to. The log must still say "add".
        table->updateFeature(added.get());
        QTRY_COMPARE(table->updateFeatureStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(sqlite(store, QStringLiteral("SELECT operation FROM qgv_edits")), QStringLiteral("add"));
        // Add and delete cancel out, so the service need not hear of this feature at all.
        table->deleteFeature(added.get());
        QTRY_COMPARE(table->deleteFeatureStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(sqlite(store, QStringLiteral("SELECT count(*) FROM qgv_edits")), QStringLiteral("0"));

        // Takes a feature the service does know, with id 2, for the other half of the rule: here
        // the delete has to survive.
        const auto features = query(table.get(), QStringLiteral("objectid = 2"));
        QCOMPARE(features.size(), 1);
        std::unique_ptr<QmlTerrikFeature> south(features.first());
        table->updateFeature(south.get());
        QTRY_COMPARE(table->updateFeatureStatus(), TaskStatus::TaskStatusCompleted);
        table->deleteFeature(south.get());
        QTRY_COMPARE(table->deleteFeatureStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(sqlite(store, QStringLiteral("SELECT feature_id, operation FROM qgv_edits")),
            QStringLiteral("2|delete"));
        // The closing Z marks the time as UTC, so entries do not depend on the machine's time
        // zone.
        QVERIFY(sqlite(store, QStringLiteral("SELECT edit_time FROM qgv_edits")).endsWith(QLatin1Char('Z')));
    }

    void cancelledApplyStillRecordsTheAnswer()
    {
        auto table = loadedTable();
        QVERIFY(table);
        auto feature = newParcel(table.get(), QStringLiteral("West lot"));
        table->addFeature(feature.get());
        QTRY_COMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusCompleted);
        // Two changes are expected in all: one when the task starts and one when cancelling puts
        // it back to Ready.
        QSignalSpy statuses(table.get(), &QmlServiceFeatureTable::applyEditsStatusChanged);
        const QString taskId = table->applyEdits();
        // Cancelled before the event loop runs again, so no answer can have been handled yet.
        QVERIFY(table->cancelTask(taskId));
        QCOMPARE(table->applyEditsStatus(), TaskStatus::TaskStatusReady);
        QCOMPARE(statuses.count(), 2);
        // The request was on its way: what the service did is still recorded, so nothing is sent twice.
        const QString store = table->rtServiceFeatureTableImpl()->path();
        // Each try runs sqlite3 again, and the event loop turns between tries. That is what lets
        // the answer arrive and be written to the log.
        QTRY_COMPARE(sqlite(store, QStringLiteral("SELECT count(*) FROM qgv_edits")), QStringLiteral("0"));
        // Delivers signals that are still queued, so a late status change would be seen by the
        // checks that follow.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(table->applyEditsStatus(), TaskStatus::TaskStatusReady);
        QCOMPARE(statuses.count(), 2);
        // The id is spent once the task is cancelled, and cancelling it again reports false.
        QVERIFY(!table->cancelTask(taskId));
    }

    void failedApplyKeepsTheEdits()
    {
        auto table = loadedTable();
        QVERIFY(table);
        auto feature = newParcel(table.get(), QStringLiteral("West lot"));
        table->addFeature(feature.get());
        QTRY_COMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusCompleted);
        // Set after the parcel is in the store, so the failure hits the sending of the edits and
        // not the local add.
        control({ { QStringLiteral("fail"),
            QJsonObject {
                { QStringLiteral("edits"), QJsonArray { 500, QStringLiteral("Database is locked") } } } } });
        table->applyEdits();
        QTRY_COMPARE(table->applyEditsStatus(), TaskStatus::TaskStatusErrored);
        QCOMPARE(errorText(table.get()), QStringLiteral("Database is locked"));
        auto results = table->applyEditsResult();
        // A failed apply has no results at all, not even one per edit with an error. The addition
        // is still counted afterwards, so a later applyEdits can send it.
        QCOMPARE(results.count(&results), 0);
        table->addedFeaturesCount();
        QTRY_COMPARE(table->addedFeaturesCountStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(table->addedFeaturesCountResult(), QStringLiteral("1"));
    }

    void objectIdBeyondDoubles()
    {
        auto table = loadedTable();
        QVERIFY(table);
        // This is 2 to the power of 53 plus 1, the smallest positive integer a double cannot hold.
        // It has to go out as raw text, or the test would round it before the service saw it.
        control(QByteArrayLiteral("{\"nextObjectId\": 9007199254740993}"));
        auto feature = newParcel(table.get(), QStringLiteral("Far lot"));
        table->addFeature(feature.get());
        QTRY_COMPARE(table->addFeatureStatus(), TaskStatus::TaskStatusCompleted);
        table->applyEdits();
        QTRY_COMPARE(table->applyEditsStatus(), TaskStatus::TaskStatusCompleted);
        auto results = table->applyEditsResult();
        std::unique_ptr<QmlFeatureEditResult> result(results.at(&results, 0));
        QVERIFY(result);
        // The text property keeps the id exactly, while the numeric one rounds to the nearest
        // double, which is one less, and reports that as an error on the result object.
        QCOMPARE(result->objectId(), QStringLiteral("9007199254740993"));
        QCOMPARE(result->objectIdAsInt(), 9007199254740992.0);
        QCOMPARE(errorText(result.get()),
            QStringLiteral("Overflow detected on property objectIdAsInt: 9007199254740993 truncated to "
                           "9007199254740992"));

        // The id goes back to the service exactly, though a double cannot hold it.
        QVERIFY(feature->refreshObjectId());
        feature->rtFeatureImplSP()->attributes()->replaceAttribute(
            QStringLiteral("name"), QStringLiteral("Farther"));
        table->updateFeature(feature.get());
        QTRY_COMPARE(table->updateFeatureStatus(), TaskStatus::TaskStatusCompleted);
        // Leaves the edits request of the update as the one the loop below can find.
        m_server->clear();
        // The second apply needs the status to leave Completed at once, or the wait would end on
        // the first apply's outcome.
        table->applyEdits();
        QTRY_COMPARE(table->applyEditsStatus(), TaskStatus::TaskStatusCompleted);
        // The body is searched as bytes, because parsing it could round the very digit this test
        // is about.
        QByteArray sent;
        for (const QJsonObject &record : m_server->records()) {
            if (record.value(QStringLiteral("path")).toString() == QLatin1String("/FeatureServer/0/edits"))
                sent = HttpTestServer::body(record);
        }
        QVERIFY2(sent.contains("\"objectid\":9007199254740993"), sent.constData());
        auto updates = table->applyEditsResult();
        std::unique_ptr<QmlFeatureEditResult> update(updates.at(&updates, 0));
        QVERIFY(update && !update->completedWithErrors());
    }

    void undoRestoresTheServiceCopy()
    {
        auto table = loadedTable();
        QVERIFY(table);
        // Querying brings the service's row into the local store, which gives the update below
        // something to overwrite.
        const auto features = query(table.get(), QStringLiteral("objectid = 1"));
        QCOMPARE(features.size(), 1);
        std::unique_ptr<QmlTerrikFeature> north(features.first());
        north->rtFeatureImplSP()->attributes()->replaceAttribute(
            QStringLiteral("name"), QStringLiteral("Renamed"));
        table->updateFeature(north.get());
        QTRY_COMPARE(table->updateFeatureStatus(), TaskStatus::TaskStatusCompleted);
        const QString store = table->rtServiceFeatureTableImpl()->path();
        QCOMPARE(sqlite(store, QStringLiteral("SELECT name FROM parcels WHERE objectid = 1")),
            QStringLiteral("Renamed"));
        // Must do more than empty the log: the stored name has to go back from "Renamed" to "North
        // lot". The test counts edit requests alone, so undo is free to ask the service for the
        // row again.
        table->undoLocalEdits();
        QTRY_COMPARE(table->undoLocalEditsStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(sqlite(store, QStringLiteral("SELECT name FROM parcels WHERE objectid = 1")),
            QStringLiteral("North lot"));
        QCOMPARE(sqlite(store, QStringLiteral("SELECT count(*) FROM qgv_edits")), QStringLiteral("0"));
        // Nothing was sent as an edit.
        QCOMPARE(requests(QStringLiteral("POST"), QStringLiteral("/FeatureServer/0/edits")).size(), 0);
    }

    void attachments()
    {
        auto table = loadedTable();
        QVERIFY(table);
        const auto features = query(table.get(), QStringLiteral("objectid = 1"));
        QCOMPARE(features.size(), 1);
        std::unique_ptr<QmlTerrikFeature> north(features.first());
        // Reading the property is enough to start the fetch of the list. Further reads must give
        // the same model, or a view bound to it would lose its rows.
        QmlAttachmentListModel *model = north->attachments();
        QVERIFY(model);
        QCOMPARE(north->attachments(), model);
        // Watches the model for as long as the test runs and fails it when a change breaks the
        // rules for item models, such as a row count that does not fit the signals.
        QAbstractItemModelTester tester(model);
        QTRY_COMPARE(model->count(), 1);
        // The object is the caller's to delete. An index past the end gives null, as the check of
        // get(1) shows.
        std::unique_ptr<QmlAttachment> attachment(model->get(0));
        QVERIFY(attachment);
        QCOMPARE(attachment->name(), QStringLiteral("deed.txt"));
        QCOMPARE(attachment->contentType(), QStringLiteral("text/plain"));
        // Sizes and ids are text here too. The 22 bytes are the length of the deed's line with its
        // newline, compared at the end of the test.
        QCOMPARE(attachment->size(), QStringLiteral("22"));
        QCOMPARE(attachment->attachmentId(), QStringLiteral("7"));
        QVERIFY(!model->get(1));

        // Records each signal with the status at that moment. On completion dataFetchedChanged
        // comes first but already sees status 2, Completed, so a handler of either signal finds
        // both properties up to date.
        QStringList order;
        connect(attachment.get(), &QmlAttachment::dataFetchedChanged, this,
            [&]() { order << QStringLiteral("fetched %1").arg(int(attachment->fetchDataStatus())); });
        connect(attachment.get(), &QmlAttachment::fetchDataStatusChanged, this,
            [&]() { order << QStringLiteral("status %1").arg(int(attachment->fetchDataStatus())); });
        QVERIFY(attachment->fetchData() != QmlCancelable::invalidTaskId());
        QCOMPARE(attachment->fetchData(), QmlCancelable::invalidTaskId());
        QCOMPARE(errorText(attachment.get()),
            QStringLiteral("There is a fetchData operation currently in progress.Please try again after the "
                           "current operation completes."));
        QTRY_COMPARE(attachment->fetchDataStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(order, QStringList({ "status 1", "fetched 2", "status 2" }));
        QVERIFY(attachment->dataFetched());
        // Once the data is fetched, the URL points to a local file with the attachment's bytes,
        // which an app can open directly.
        QFile file(attachment->attachmentUrl().toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Deed of the north lot\n"));
    }

    // A completed edit of a service's feature: the table's edits are applied first (autoApplyEdits), then the
    // list is fetched again; without it the list is fetched at once.
    void attachmentModelFetchesAfterEdits_data()
    {
        QTest::addColumn<bool>("applyFirst");
        QTest::newRow("apply edits first") << true;
        QTest::newRow("fetch at once") << false;
    }

    void attachmentModelFetchesAfterEdits()
    {
        QFETCH(bool, applyFirst);
        auto table = loadedTable();
        QVERIFY(table);
        const auto features = query(table.get(), QStringLiteral("objectid = 1"));
        QCOMPARE(features.size(), 1);
        std::unique_ptr<QmlTerrikFeature> north(features.first());
        QmlAttachmentListModel *model = north->attachments();
        QAbstractItemModelTester tester(model);
        // The first fetch has to be over before the spies are made, or its reset would be counted
        // with the one the edit causes.
        QTRY_COMPARE(model->fetchAttachmentsStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(model->count(), 1);
        model->setAutoApplyEdits(applyFirst);
        // Listens to the implementation, because this apply is started by the model and not by a
        // call on the table.
        QSignalSpy applied(
            table->rtServiceFeatureTableImpl(), &QGVImpl::ServiceFeatureTableImpl::applyEditsCompleted);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("survey.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("surveyed");
        // Closing flushes the text to disk, so the model reads the full eight bytes when it
        // uploads the file.
        file.close();
        // The completion carries the attachment the service made, with the service's id and bytes.
        std::shared_ptr<QGVImpl::AttachmentImpl> added;
        connect(north->rtTerrikFeatureImpl(), &QGVImpl::TerrikFeatureImpl::addAttachmentCompleted, model,
            [&added](const QUuid &, const std::shared_ptr<QGVImpl::AttachmentImpl> &attachment) {
                added = attachment;
            });
        QVERIFY(model->addAttachment(QUrl::fromLocalFile(path), QStringLiteral("text/plain"), QString())
            != QmlCancelable::invalidTaskId());
        // The second row shows up after the list has been fetched again, so by now the upload and,
        // where asked for, the apply are over.
        QTRY_COMPARE(model->count(), 2);
        QCOMPARE(resets.count(), 1);
        // One apply when the model has to apply first, none when it fetches at once. One reset is
        // expected in both cases.
        QCOMPARE(applied.count(), applyFirst ? 1 : 0);
        QCOMPARE(model->addAttachmentStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(model->data(model->index(1), QmlAttachmentListModel::NameRole),
            QVariant(QStringLiteral("survey.txt")));
        QVERIFY(added);
        QCOMPARE(QVariant(added->attachmentId()),
            model->data(model->index(1), QmlAttachmentListModel::AttachmentIdRole));
        QCOMPARE(added->size(), qint64(8));
        QByteArray bytes;
        // Connected before fetchData() is called, so the bytes cannot arrive unnoticed.
        connect(added.get(), &QGVImpl::AttachmentImpl::fetchDataCompleted, model,
            [&bytes](const QUuid &, const QByteArray &data) { bytes = data; });
        QVERIFY(added->fetchData());
        QTRY_COMPARE(bytes, QByteArray("surveyed"));
        // Applying the table's edits must not upload the attachment a second time.
        QCOMPARE(
            requests(QStringLiteral("POST"), QStringLiteral("/FeatureServer/0/1/addAttachment")).size(), 1);
    }

    void scriptsReachAttachmentsAndResults()
    {
        auto table = loadedTable();
        QVERIFY(table);
        const auto features = query(table.get(), QStringLiteral("objectid = 1"));
        QCOMPARE(features.size(), 1);
        std::unique_ptr<QmlTerrikFeature> north(features.first());
        QQmlEngine engine;
        // An app imports the module, which registers its types.
        QQmlComponent imports(&engine);
        imports.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\nQtObject {}", QUrl());
        std::unique_ptr<QObject> importer(imports.create());
        QVERIFY2(importer, qPrintable(imports.errorString()));
        // Both objects belong to unique_ptrs in this function. Stating C++ ownership keeps the
        // engine's garbage collector from deleting them as well.
        QQmlEngine::setObjectOwnership(north.get(), QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(table.get(), QQmlEngine::CppOwnership);
        engine.rootContext()->setContextProperty(QStringLiteral("feature"), north.get());
        engine.rootContext()->setContextProperty(QStringLiteral("table"), table.get());
        // Evaluates a script in the root context, where the two names set above are visible.
        const auto evaluate = [&engine](const QString &script) {
            QQmlExpression expression(engine.rootContext(), nullptr, script);
            return expression.evaluate();
        };
        // Polled through the script itself, since the first read of the property is what starts
        // the fetch of the list.
        QTRY_COMPARE(evaluate(QStringLiteral("feature.attachments.count")).toInt(), 1);
        QCOMPARE(evaluate(QStringLiteral("feature.attachments.get(0).name")).toString(),
            QStringLiteral("deed.txt"));
        // Strict equality holds just when both reads give the same object, which is what bindings
        // to the model need.
        QCOMPARE(evaluate(QStringLiteral("feature.attachments === feature.attachments")).toBool(), true);
        QCOMPARE(
            evaluate(QStringLiteral("table.featureTemplates[0].name")).toString(), QStringLiteral("Parcel"));
        // Before any apply, scripts see an empty list and not null, so length can be read without
        // a check.
        QCOMPARE(evaluate(QStringLiteral("table.applyEditsResult.length")).toInt(), 0);
    }

    void attachmentFetchFailure()
    {
        auto table = loadedTable();
        QVERIFY(table);
        const auto features = query(table.get(), QStringLiteral("objectid = 1"));
        QCOMPARE(features.size(), 1);
        std::unique_ptr<QmlTerrikFeature> north(features.first());
        QTRY_COMPARE(north->attachments()->count(), 1);
        std::unique_ptr<QmlAttachment> attachment(north->attachments()->get(0));
        // Set after the list has arrived, so that it hits the fetch of the attachment's data.
        // Further down a lone 0 for the same operation replaces it, and the next fetch succeeds.
        control({ { QStringLiteral("fail"),
            QJsonObject { { QStringLiteral("attachment"),
                QJsonArray { 500, QStringLiteral("Blob store offline") } } } } });
        attachment->fetchData();
        QTRY_COMPARE(attachment->fetchDataStatus(), TaskStatus::TaskStatusErrored);
        QCOMPARE(errorText(attachment.get()), QStringLiteral("Blob store offline"));
        QVERIFY(!attachment->dataFetched());
        // Another fetch may start after the failure.
        control({ { QStringLiteral("fail"),
            QJsonObject { { QStringLiteral("attachment"), QJsonArray { 0 } } } } });
        QVERIFY(attachment->fetchData() != QmlCancelable::invalidTaskId());
        QTRY_COMPARE(attachment->fetchDataStatus(), TaskStatus::TaskStatusCompleted);
    }

    void relatedFeatures()
    {
        auto table = loadedTable();
        QVERIFY(table);
        const auto features = query(table.get(), QStringLiteral("objectid = 2"));
        QCOMPARE(features.size(), 1);
        std::unique_ptr<QmlTerrikFeature> south(features.first());
        QmlRelatedQueryParameters parameters;
        // The calls with and without parameters share one slot, so the second is refused while the
        // first runs. The count has a slot of its own and may run beside them.
        QVERIFY(table->queryRelatedFeatures(south.get()) != QmlCancelable::invalidTaskId());
        QCOMPARE(table->queryRelatedFeaturesWithParameters(south.get(), &parameters),
            QmlCancelable::invalidTaskId());
        QCOMPARE(errorText(table.get()),
            QStringLiteral(
                "There is a query for related features currently in progress.Please try again after the "
                "current operation completes."));
        QVERIFY(table->queryRelatedFeatureCount(south.get()) != QmlCancelable::invalidTaskId());
        QTRY_COMPARE_WITH_TIMEOUT(
            table->queryRelatedFeaturesStatus(), TaskStatus::TaskStatusCompleted, 10000);
        QTRY_COMPARE(table->queryRelatedFeatureCountStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(table->queryRelatedFeatureCountResult(), QStringLiteral("1"));

        auto results = table->queryRelatedFeaturesResults();
        QCOMPARE(results.count(&results), 1);
        // Each call of at() makes a new result object, which is why both are owned here, yet both
        // must lead to the same related table object.
        std::unique_ptr<QmlRelatedFeatureQueryResult> first(results.at(&results, 0));
        std::unique_ptr<QmlRelatedFeatureQueryResult> again(results.at(&results, 0));
        QVERIFY(first.get() != again.get());
        QVERIFY(first->relatedTable());
        QCOMPARE(first->relatedTable(), again->relatedTable());
        QCOMPARE(first->relatedTable()->tableName(), QStringLiteral("zones"));
        std::unique_ptr<QmlFeatureIterator> iterator(first->iterator());
        QVERIFY(iterator && iterator->hasNext());
        std::unique_ptr<QmlFeature> zone(iterator->next());
        // Parcel 2 is in one zone, so the iterator gives a single feature and is then at its end.
        QCOMPARE(attribute(zone.get(), QStringLiteral("label")).toString(), QStringLiteral("Commercial"));
        QVERIFY(!iterator->hasNext());
        const auto sent = requests(QStringLiteral("POST"), QStringLiteral("/FeatureServer/0/related"));
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().value(QStringLiteral("objectId")).toInt(), 2);
    }

    // initItem with a portal item: the item loads first, then its service's layer initLayerId.
    void initItemOpensThePortalItemsService()
    {
        // The file is named after the item id, so the portal can answer for "svc". The directory
        // is not there beforehand and has to be made first.
        QVERIFY(QDir().mkpath(m_portal.filePath(QStringLiteral("items"))));
        QFile file(m_portal.filePath(QStringLiteral("items/svc.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The service URL ends in a slash on purpose. The last check expects the plain path
        // /FeatureServer/1, so joining the layer id must not double the slash.
        file.write(QJsonDocument(QJsonObject { { QStringLiteral("id"), QStringLiteral("svc") },
                                     { QStringLiteral("type"), QStringLiteral("Feature Service") },
                                     { QStringLiteral("serviceUrl"),
                                         m_server->url(QStringLiteral("/FeatureServer/")).toString() } })
                       .toJson());
        file.close();
        // Works on the implementation classes directly, linking the portal to the item and the
        // item to the table.
        auto portal = std::make_shared<QGVImpl::PortalImpl>();
        portal->setUrl(m_server->url(QStringLiteral("/portal")));
        auto item = std::make_shared<QGVImpl::PortalItemImpl>();
        item->setPortal(portal);
        item->setItemId(QStringLiteral("svc"));
        auto table = std::make_shared<QGVImpl::ServiceFeatureTableImpl>();
        // Item and layer id must both be set before load(), as the table has no URL of its own to
        // start from.
        table->setItem(item);
        table->setLayerId(1);
        QSignalSpy loaded(table.get(), &QGVImpl::LoadableImpl::doneLoading);
        table->load();
        QVERIFY(loaded.wait(10000));
        // The signal carries an error pointer, and null means success. On failure its message is
        // printed.
        const auto error = loaded.first().first().value<std::shared_ptr<QGVImpl::ErrorImpl>>();
        QVERIFY2(!error, qPrintable(error ? error->message() : QString()));
        // The test does not load the item itself, so this shows that loading the table did.
        QCOMPARE(item->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded);
        QCOMPARE(table->tableName(), QStringLiteral("zones"));
        QCOMPARE(requests(QStringLiteral("GET"), QStringLiteral("/FeatureServer/1")).size(), 1);
    }

    void editTrackingIsOneAtATime()
    {
        auto table = loadedTable();
        QVERIFY(table);
        // A second call is refused while the first runs, as with applyEdits, and the message names
        // the operation. The count is a separate operation and may start in the meantime.
        QVERIFY(table->addedFeatures() != QmlCancelable::invalidTaskId());
        QCOMPARE(table->addedFeatures(), QmlCancelable::invalidTaskId());
        QCOMPARE(errorText(table.get()),
            QStringLiteral(
                "There is an addedFeatures operation currently in progress.Please try again after the "
                "current operation completes."));
        QVERIFY(table->addedFeaturesCount() != QmlCancelable::invalidTaskId());
        QTRY_COMPARE(table->addedFeaturesStatus(), TaskStatus::TaskStatusCompleted);
        std::unique_ptr<QmlFeatureQueryResult> result(table->addedFeaturesResult());
        // With no edits in the log the result is an empty set and not null, so callers can go
        // through it without a special case.
        QVERIFY(result);
        QCOMPARE(featuresOf(result.get()).size(), 0);
    }
};

// Creates the application object, whose event loop the waits above depend on, and runs the test
// class. The moc output is included after it because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestServiceFeatureTable)
#include "tst_servicefeaturetable.moc"
