/*
 * Checks that service, layer, domain and related descriptions survive the way from JSON into the
 * implementation classes, out to QML scripts and back to JSON. Most tests build an implementation
 * object with fromJson, put a QML wrapper around it, expose that to a ScriptHost and compare the
 * text of a script expression with the text expected in a data row. The map service description is
 * instead declared in QML and takes its JSON through a property. The round trip and rejection
 * tests skip scripts and go through roundTrip, which names each reader by a plain text. Integers
 * beyond 2^53, which a script number cannot hold exactly, run through many of the rows.
 */
#include "DescriptionJson.h"
#include "DomainImpl.h"
#include "FeatureServiceCapabilitiesImpl.h"
#include "FeatureSubtypeImpl.h"
#include "FeatureTemplateImpl.h"
#include "FeatureTypeImpl.h"
#include "LabelingInfoImpl.h"
#include "LayerTimeInfoImpl.h"
#include "MapServiceCapabilitiesImpl.h"
#include "QGVImplDebugUtility.h"
#include "QmlFeatureType.h"
#include "QmlLabelingInfo.h"
#include "QmlTerrikFeatureLayerInfo.h"
#include "QmlTerrikFeatureServiceInfo.h"
#include "QmlTerrikMapServiceSublayerInfo.h"
#include "RelationshipInfoImpl.h"
#include "ServiceDocumentInfoImpl.h"
#include "ServiceTimeInfoImpl.h"
#include "SyncCapabilitiesImpl.h"
#include "TerrikFeatureLayerInfoImpl.h"
#include "TerrikFeatureServiceInfoImpl.h"
#include "TerrikImageServiceInfoImpl.h"
#include "TerrikMapServiceInfoImpl.h"
#include "TerrikMapServiceSublayerInfoImpl.h"
#include "TestPaths.h"
#include "TileInfoImpl.h"

#include <QFile>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace QGVImpl;

namespace {

// Gives the whole file as UTF-8 text, or a null string when it cannot be opened. Nothing is
// reported here: in mapServiceDescription a null text selects the declaration without JSON, so a
// missing fixture shows up as default values in rows that expect real ones.
QString fixture(const char *name)
{
    // The name is taken as Latin-1 and joined to the test data directory, so it must be relative
    // to that directory.
    QFile file(TestPaths::testData() + QStringLiteral("/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Each description's reader and writer, by name: the JSON text back, or "null" for no description.
QString roundTrip(const QString &kind, const QString &json)
{
    // The table maps a kind to a function that parses and writes in one step. A null pointer from
    // fromJson becomes the text "null", so callers can tell rejected input from a written
    // description without knowing the type behind the kind.
    const QHash<QString, std::function<QString(const QString &)>> forms {
        { "map service",
            [](const QString &t) {
                auto d = TerrikMapServiceInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "feature service",
            [](const QString &t) {
                auto d = TerrikFeatureServiceInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "image service",
            [](const QString &t) {
                auto d = TerrikImageServiceInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "feature layer",
            [](const QString &t) {
                auto d = TerrikFeatureLayerInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "sublayer",
            [](const QString &t) {
                auto d = TerrikMapServiceSublayerInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "domain",
            [](const QString &t) {
                auto d = DomainImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "feature type",
            [](const QString &t) {
                auto d = FeatureTypeImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "subtype",
            [](const QString &t) {
                auto d = FeatureSubtypeImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "template",
            [](const QString &t) {
                auto d = FeatureTemplateImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "relationship",
            [](const QString &t) {
                auto d = RelationshipInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "layer time",
            [](const QString &t) {
                auto d = LayerTimeInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "service time",
            [](const QString &t) {
                auto d = ServiceTimeInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "tile info",
            [](const QString &t) {
                auto d = TileInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "document",
            [](const QString &t) {
                auto d = ServiceDocumentInfoImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "sync",
            [](const QString &t) {
                auto d = SyncCapabilitiesImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "feature capabilities",
            [](const QString &t) {
                auto d = FeatureServiceCapabilitiesImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
        { "map capabilities",
            [](const QString &t) {
                auto d = MapServiceCapabilitiesImpl::fromJson(t);
                return d ? d->toJson() : "null";
            } },
    };
    // The kind must match a key exactly. An unknown one gives an empty std::function, and calling
    // that throws std::bad_function_call instead of returning "null".
    return forms.value(kind)(json);
}

// Text that does not parse, or whose top level is an array, gives an empty object, so a caller
// sees missing members and no error.
QJsonObject objectOf(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// A script engine with the module imported and the named objects in its root context.
class ScriptHost
{
public:
    // The declaration becomes the root object. Tests that expose their own C++ objects keep the
    // plain QtObject; the map service tests declare the description itself, so its properties can
    // be named without a prefix.
    explicit ScriptHost(const QString &declaration = QStringLiteral("QtObject {}"))
    {
        // The two import lines come before the declaration, and the text is compiled from memory,
        // with no file URL behind it.
        m_component.setData(
            ("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n" + declaration).toUtf8(), QUrl());
        // create() returns null when the text does not compile or the type cannot be made. Tests
        // that pass their own declaration therefore check root() first and print errors() if it is
        // null.
        m_root.reset(m_component.create());
    }
    // The host keeps ownership; the pointer is good only while the host lives.
    QObject *root() const { return m_root.get(); }
    QString errors() const { return m_component.errorString(); }
    // The context does not take ownership, so the object has to outlive the host. The tests get
    // this by declaring the wrapper before the ScriptHost, as locals are destroyed in reverse
    // order.
    void set(const QString &name, QObject *object)
    {
        m_engine.rootContext()->setContextProperty(name, object);
    }
    // Runs the text with the root object as scope, so a bare name such as maxScale finds the
    // root's property, and names given to set() are found through the context. Several statements
    // may be joined with semicolons; the value of the last one is the result.
    QVariant eval(const QString &expression)
    {
        QQmlExpression script(m_engine.rootContext(), m_root.get(), expression);
        const QVariant value = script.evaluate();
        // An exception comes back as text instead of an invalid value. Otherwise a failed
        // expression would convert to an empty string and match the rows that expect one, such as
        // the domain of unknown kind.
        if (script.hasError())
            return QStringLiteral("script error: ") + script.error().toString();
        return value;
    }
    // Forces what normally happens at some unknown later time: objects that the script engine owns
    // and no script still refers to are destroyed now.
    void collect()
    {
        m_engine.collectGarbage();
        // The engine deletes collected QObjects with deleteLater, and no event loop runs inside a
        // test function, so the deferred deletions have to be sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    // The order of these three members matters. Destruction runs backwards, so the root object
    // goes first, then the component, and the engine that both depend on goes last.
    QQmlEngine m_engine;
    QQmlComponent m_component { &m_engine };
    std::unique_ptr<QObject> m_root;
};

} // namespace

// Qt Test calls the private slots one by one. A slot with a partner ending in _data runs once for
// each row that partner adds, fetching columns by name; the others run once. The slots share no
// members, so each test builds its own descriptions and engines.
class TestServiceDescriptions : public QObject
{
    Q_OBJECT

private slots:
    // Each row names a module version, a type and a part of the expected error text. An empty
    // error means that creating the type must succeed.
    void registration_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("error");
        // These are known from version 100.0 on but exist only as results of other objects, so
        // declaring one in QML has to be refused with the type's own name in the message.
        const char *const uncreatable[] = { "TerrikFeatureServiceInfo", "TerrikFeatureLayerInfo",
            "DrawingInfo", "LabelingInfo", "EditFieldsInfo", "EditorTrackingInfo",
            "OwnershipBasedAccessControlInfo", "FeatureType", "FeatureTemplate", "IdInfo",
            "MapServiceLayerIdInfo", "FeatureServiceCapabilities", "MapServiceCapabilities",
            "SyncCapabilities", "ServiceDocumentInfo", "LayerTimeInfo", "ServiceTimeInfo", "TimeReference" };
        for (const char *name : uncreatable)
            QTest::newRow(name)
                << "100.0" << name
                << QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        // Two different refusals pin down the version a type arrives with: under 100.0 the name is
        // unknown to the engine, and under 100.1 it is known but not creatable.
        for (const char *name :
            { "TerrikImageServiceInfo", "TerrikMapServiceSublayerInfo", "RelationshipInfo" }) {
            QTest::newRow(qPrintable(QLatin1String(name) + " under 100.0"))
                << "100.0" << name << QStringLiteral("%1 is not a type").arg(QLatin1String(name));
            QTest::newRow(name)
                << "100.1" << name
                << QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        }
        // The same pair of checks, with the boundary between 100.2 and 100.3.
        QTest::newRow("subtype under 100.2") << "100.2"
                                             << "FeatureSubtype"
                                             << "FeatureSubtype is not a type";
        QTest::newRow("subtype") << "100.3"
                                 << "FeatureSubtype"
                                 << "The Terrik type FeatureSubtype is not creatable";
        // The one creatable type in this table; the null error text selects the success branch.
        QTest::newRow("map service description") << "100.0"
                                                 << "TerrikMapServiceInfo" << QString();
    }

    // Uses an engine of its own instead of ScriptHost, because that one fixes the import at
    // version 100.4 and here the version is what varies.
    void registration()
    {
        QFETCH(QString, version);
        QFETCH(QString, type);
        QFETCH(QString, error);
        // A fresh engine for each row keeps imports and compiled types of one version from being
        // seen by the next.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            ("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + type + " {}").toUtf8(),
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(component.errorString()));
            return;
        }
        QVERIFY(!object);
        // The engine puts a location before the message, so the expected text is searched for and
        // not compared whole.
        QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
    }

    // A declared description without JSON, one with the fixture, and one whose JSON was replaced.
    void mapServiceDescription_data()
    {
        // The json column is the description's source, and a script expression is evaluated with
        // the description as its scope. The expected value is held in a QVariant, so a row can
        // state a bool, a number or a text.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // A null text makes the test declare the description with no json property at all, which
        // is how the default values are reached.
        const QString none;
        // Unset scales are NaN, which is unequal to itself, so the row asks isNaN and does not
        // compare values.
        QTest::newRow("empty: maxScale") << none << "isNaN(maxScale) && isNaN(minScale)" << QVariant(true);
        // Unset counts read as -1, which keeps them apart from a real limit of 0.
        QTest::newRow("empty: limits")
            << none << "[maxExportTilesCount, maxImageHeight, maxImageWidth, maxRecordCount].join()"
            << QVariant("-1,-1,-1,-1");
        QTest::newRow("empty: source type") << none << "serviceSourceType" << QVariant(-1);
        // With nothing assigned, json is null while unknownJson is still an object, only empty, so
        // scripts can look up members in it without a null check.
        QTest::newRow("empty: json") << none << "json === null && JSON.stringify(unknownJson) === '{}'"
                                     << QVariant(true);
        QTest::newRow("empty: lists") << none << "layerInfos.length + tableInfos.length" << QVariant(0);
        QTest::newRow("empty: objects")
            << none << "fullExtent === null && tileInfo === null && capabilities === null" << QVariant(true);

        const QString json = fixture("mapservice.json");
        QTest::newRow("texts")
            << json << "[mapName, description, serviceDescription, attribution, currentVersion].join('|')"
            << QVariant("Roads|Road network|Roads of the region|Survey office|10.81");
        QTest::newRow("url") << json << "url.toString()"
                             << QVariant("http://127.0.0.1/rest/services/Roads/MapServer");
        QTest::newRow("limits")
            << json << "[maxExportTilesCount, maxImageHeight, maxImageWidth, maxRecordCount].join()"
            << QVariant("100000,4096,2048,1000");
        QTest::newRow("scales") << json << "maxScale + '/' + minScale" << QVariant("1128.5/591657527.59");
        QTest::newRow("flags") << json
                               << "[exportTilesAllowed, singleFusedMapCache, supportsDynamicLayers].join()"
                               << QVariant("true,true,false");
        // Enumerations reach scripts as numbers; compare -1 in the empty row above.
        QTest::newRow("source type") << json << "serviceSourceType" << QVariant(2);
        QTest::newRow("image formats")
            << json << "supportedImageFormatTypes.join('|')" << QVariant("PNG32|PNG24|JPG");
        QTest::newRow("tile servers") << json << "tileServers.length" << QVariant(2);
        QTest::newRow("capabilities") << json
                                      << "[capabilities.supportsMap, capabilities.supportsQuery, "
                                         "capabilities.supportsData, capabilities.supportsTilemap].join()"
                                      << QVariant("true,true,true,false");
        QTest::newRow("document") << json
                                  << "documentInfo.title + '|' + documentInfo.keywords.join('+') + '|' + "
                                     "documentInfo.antialiasingMode"
                                  << QVariant("Roads|roads+network|3");
        // The extent's reference comes from the description around it when it has none of its own;
        // here that gives 3857. The next row is the counterpart, where the extent's own 4326 must
        // win.
        QTest::newRow("extent takes the service's reference")
            << json << "fullExtent.xMin + '/' + fullExtent.spatialReference.wkid" << QVariant("-100/3857");
        QTest::newRow("extent keeps its own reference")
            << json << "initialExtent.spatialReference.wkid" << QVariant(4326);
        QTest::newRow("tile info") << json
                                   << "tileInfo.tileWidth + '/' + tileInfo.levelsOfDetail.length + '/' + "
                                      "tileInfo.origin.spatialReference.wkid"
                                   << QVariant("512/2/3857");
        // Times are milliseconds since 1970 in UTC: 946684800000 is midnight at the start of 2000.
        QTest::newRow("time")
            << json
            << "timeInfo.defaultTimeInterval + '/' + timeInfo.timeExtent.startTime.getTime() + '/' + "
               "timeInfo.timeReference.timeZone"
            << QVariant("2/946684800000/UTC");
        QTest::newRow("unit") << json << "unit.unitId" << QVariant(9001);
        // join() writes null and undefined as empty text. Five entries are counted although index
        // 3 gives nothing, so an unusable entry keeps its place and the later ones their index.
        // Index 5 is past the end and is empty for that reason.
        QTest::newRow("layer kinds")
            << json
            << "[layerInfos.length, layerInfos[0].objectType, layerInfos[3], layerInfos[4].objectType, "
               "layerInfos[5], tableInfos[0].objectType].join()"
            << QVariant("5,MapServiceLayerIdInfo,,IdInfo,,IdInfo");
        // Layer 0 lists 3 and 4; layer 2 has an empty list, not null, so its length can be read.
        QTest::newRow("sublayer ids from parents")
            << json << "layerInfos[0].sublayerIds.join() + '/' + layerInfos[2].sublayerIds.length"
            << QVariant("3,4/0");
        // The parent id is offered as a text and as a number. Both print as 0 here, and they
        // differ only for ids a double cannot hold.
        QTest::newRow("layer values")
            << json
            << "[layerInfos[1].name, layerInfos[1].defaultVisible, layerInfos[1].minScale, "
               "layerInfos[1].parentLayerId, layerInfos[1].parentLayerIdAsInt].join()"
            << QVariant("Highways,false,50000,0,0");
        // Reading an element twice gives two wrapper objects with equal values. Scripts must
        // compare ids and not objects, and must hold an element in a variable if they need state
        // that belongs to it, such as its error.
        QTest::newRow("each read a new element")
            << json << "layerInfos[0] !== layerInfos[0] && layerInfos[0].infoId === layerInfos[0].infoId"
            << QVariant(true);
        // A member with no property of its own is reachable both through unknownJson and in the
        // full json.
        QTest::newRow("unknown members kept")
            << json << "unknownJson.documentRevision.at + '/' + json.documentRevision.by"
            << QVariant("12/us");
        QTest::newRow("json written back")
            << json << "json.mapName + '/' + json.layerInfos.length" << QVariant("Roads/5");
    }

    void mapServiceDescription()
    {
        QFETCH(QString, json);
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        // The JSON is pasted into the QML source as an object literal. The parentheses make QML
        // read the braces as an expression and not as a block of statements.
        ScriptHost host(json.isEmpty() ? QStringLiteral("TerrikMapServiceInfo {}")
                                       : QStringLiteral("TerrikMapServiceInfo { json: (%1) }").arg(json));
        QVERIFY2(host.root(), qPrintable(host.errors()));
        // Both sides are turned into text, so true matches "true" and an int matches a double of
        // the same value. Null and undefined results become the empty string.
        QCOMPARE(host.eval(expression).toString(), expected.toString());
    }

    // 64-bit ids past 2^53 stay exact as texts; their number forms say what they lost.
    void mapServiceOverflow()
    {
        // The large ids are quoted because the JSON is script source here: a bare 9007199254740993
        // would be rounded to 9007199254740992 before the description saw it. The second layer's
        // 9007199254740992 is exactly 2^53 and can stay a number.
        ScriptHost host(QStringLiteral(
            "TerrikMapServiceInfo { json: ({ layerInfos: [{ id: \"9007199254740993\", name: \"Far\", "
            "sublayerIds: [3, \"9007199254740993\", 5, 6, \"-9007199254740995\"] }, { id: 9007199254740992 "
            "}] }) }"));
        QVERIFY2(host.root(), qPrintable(host.errors()));
        QCOMPARE(host.eval("layerInfos[0].sublayerIds.join()").toString(),
            QStringLiteral("3,9007199254740993,5,6,-9007199254740995"));
        QCOMPARE(host.eval("layerInfos[0].infoId").toString(), QStringLiteral("9007199254740993"));
        // The element is held in a variable because the error is kept on the wrapper, and a second
        // layerInfos[0] would be a new one without it. In the list 3, 2^53+1, 5, 6, -(2^53+3) the
        // entries at index 1 and 4 do not fit, and one message names both.
        QCOMPARE(host.eval("var l = layerInfos[0]; l.sublayerIdsAsInts; l.error.message").toString(),
            QStringLiteral(
                "Overflow detected on property sublayerIdsAsInts with the following indices: 1, 4."));
        // The array is evaluated from left to right, so reading infoIdAsInt sets the error before
        // error.message is read. 2^53+1 lies halfway between two doubles and rounds to the even
        // one, 9007199254740992.
        QCOMPARE(host.eval("var l = layerInfos[0]; [l.infoIdAsInt, l.error.message].join('|')").toString(),
            QStringLiteral("9007199254740992|Overflow detected on property infoIdAsInt: 9007199254740993 "
                           "truncated to 9007199254740992"));
        // 2^53 itself converts without error.
        QCOMPARE(host.eval("var l = layerInfos[1]; l.infoIdAsInt + '/' + (l.error === null)").toString(),
            QStringLiteral("9007199254740992/true"));
    }

    // Lists read before a new json show the new description's entries; a value that is no description
    // gives the defaults again.
    void mapServiceJsonReplaced()
    {
        ScriptHost host(
            QStringLiteral("TerrikMapServiceInfo { json: (%1) }").arg(fixture("mapservice.json")));
        QVERIFY2(host.root(), qPrintable(host.errors()));
        // This first read matters: it puts both lists to use before the json changes, so that
        // entries kept from the old description would show up below.
        QCOMPARE(host.eval("layerInfos.length + '/' + tableInfos.length").toString(), QStringLiteral("5/1"));
        // The property is set with a QJsonValue wrapped in a QVariant. The new object replaces the
        // old one as a whole and is not merged: it has no tables, so tableInfos drops from 1 to 0.
        host.root()->setProperty("json",
            QVariant::fromValue(QJsonValue(QJsonObject { { "mapName", "Other" },
                { "layerInfos", QJsonArray { QJsonObject { { "id", 40 }, { "name", "Only" } } } } })));
        QCOMPARE(host.eval("[mapName, layerInfos.length, layerInfos[0].name, tableInfos.length].join()")
                     .toString(),
            QStringLiteral("Other,1,Only,0"));
        // A number is valid JSON but no object, so the former values must go too: the name is
        // empty, the list has length 0, the scale is NaN and the count is -1, as for a description
        // that never had JSON.
        host.root()->setProperty("json", QVariant::fromValue(QJsonValue(5)));
        QCOMPARE(host.eval("[mapName === '', layerInfos.length, isNaN(maxScale), json === null, "
                           "maxRecordCount].join()")
                     .toString(),
            QStringLiteral("true,0,true,true,-1"));
        // A string is not parsed, even if its content is the text of an object, so mapName stays
        // empty.
        host.root()->setProperty(
            "json", QVariant::fromValue(QJsonValue(QStringLiteral("{\"mapName\": \"text is no object\"}"))));
        QCOMPARE(host.eval("mapName").toString(), QString());
    }

    // Each expression works on the wrapper of the feature layer fixture, reachable as "info". Only
    // the expression and its expected value vary.
    void layerDescription_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // The count is a text with a number form beside it. Reading a number form that fits must
        // leave error at null.
        QTest::newRow("record count")
            << "info.maxRecordCount + '/' + info.maxRecordCountAsInt + '/' + (info.error === null)"
            << QVariant("2000/2000/true");
        QTest::newRow("service layer")
            << "[info.serviceLayerId, info.serviceLayerName, info.objectIdFieldName, info.geometryType, "
               "info.serviceType, info.displayFieldName, info.typeIdFieldName, info.globalIdFieldName].join()"
            << QVariant("2000,Hydrants,objectid,1,0,kind,kind,globalid");
        // Editing is reported as supported although deleting is not.
        QTest::newRow("capabilities")
            << "[info.capabilities.supportsQuery, info.capabilities.supportsEditing, "
               "info.capabilities.supportsCreate, info.capabilities.supportsDelete].join()"
            << QVariant("true,true,true,false");
        QTest::newRow("extent") << "info.extent.xMax + '/' + info.extent.spatialReference.wkid"
                                << QVariant("11/4326");
        // A lookup by an unknown or empty name gives null, not an exception or an undefined value.
        QTest::newRow("no such field")
            << "info.field('nope') === null && info.field('') === null" << QVariant(true);
        QTest::newRow("field")
            << "var f = info.field('kind'); [f.alias, f.fieldType, f.domain.objectType, "
               "f.domain.codedValues.length, info.fields[0].fieldType, info.fields[3].fieldType].join()"
            << QVariant("Kind,1,CodedValueDomain,3,8,4");
        // Had the code become a script number, String() would print 9007199254740992. The exact
        // last digit shows that it is passed on in another form.
        QTest::newRow("code beyond 2^53")
            << "String(info.field('kind').domain.codedValues[2].code)" << QVariant("9007199254740993");
        QTest::newRow("range domain")
            << "var d = info.field('pressure').domain; [d.objectType, d.minValue, d.maxValue].join()"
            << QVariant("RangeDomain,1.5,16");
        // A field whose domain cannot be classified has no domain object. The invalid QVariant and
        // the null result both convert to empty text.
        QTest::newRow("domain of unknown kind") << "info.field('odd').domain" << QVariant();
        // Reading past the end of a list gives undefined, which string concatenation spells out;
        // join() would have left it empty.
        QTest::newRow("fields") << "info.fields.length + '/' + info.fields[4]" << QVariant("4/undefined");
        // Types are looked up by name and not by id: 'Big' finds the type with id 1. 'None' gives
        // null, hence the empty text after the last comma.
        QTest::newRow("types")
            << "[info.featureTypes.length, info.featureType('Big').typeId, info.featureType('None')].join()"
            << QVariant("2,1,");
        // The keys are sorted before joining so that the row does not depend on the order in which
        // the map lists them.
        QTest::newRow("type domains by field")
            << "Object.keys(info.featureType('Big').domains).sort().join() + '/' + "
               "info.featureType('Big').domains.pressure.objectType"
            << QVariant("kind,pressure/RangeDomain");
        // A type without domains gives an empty map and not null, so a script can index it
        // directly.
        QTest::newRow("no domains") << "JSON.stringify(info.featureType('Small').domains)" << QVariant("{}");
        // Unlike the domain objects of a type, templates are wrapped anew at each read, which is
        // what the final comparison checks.
        QTest::newRow("templates") << "var t = info.featureType('Big').templates; [t.length, t[0].name, "
                                      "t[0].prototypeAttributes.pressure, t[0] !== t[0]].join()"
                                   << QVariant("1,Big hydrant,10,true");
        QTest::newRow("subtypes")
            << "var s = info.featureSubtypes[0]; [s.code, s.name, s.domains.kind.objectType, "
               "s.prototypeAttributes.kind, info.defaultSubtypeCode, info.subtypeField].join()"
            << QVariant("1,Public,InheritedDomain,2,1,subtype");
        QTest::newRow("layer templates")
            << "info.featureTemplates[0].name + '/' + info.featureTemplates[0].drawingTool"
            << QVariant("Any hydrant/0");
        QTest::newRow("relationship")
            << "var r = info.relationshipInfos[0]; [r.id, r.relationshipId, r.relationshipIdAsInt, "
               "r.relatedTableId, r.keyField, r.cardinality, r.role, r.isComposite].join()"
            << QVariant("2,2,2,9,globalid,1,1,true");
        // The interval stays exact as a text beyond 2^53, while the end time is a date: 86400000
        // milliseconds is one day after the start of 1970.
        QTest::newRow("time") << "var t = info.timeInfo; [t.startTimeField, t.timeInterval, t.timeUnit, "
                                 "t.timeExtent.endTime.getTime(), t.interval.duration].join()"
                              << QVariant("installed,9007199254740993,1,86400000,5");
        // The two trailing commas stand for a missing label symbol and a missing renderer, both of
        // which join() writes as empty text.
        QTest::newRow("drawing")
            << "var d = info.drawingInfo; [d.transparency, d.showLabels, d.labelingInfos.length, "
               "d.labelingInfos[0].labelPlacement, d.labelingInfos[0].symbol, d.renderer].join()"
            << QVariant("20,true,1,3,,");
        // Two reads of drawingInfo give two wrappers, and the label list still has one entry
        // instead of gathering another with each wrapper.
        QTest::newRow("drawing lists are each wrapper's own")
            << "info.drawingInfo !== info.drawingInfo && info.drawingInfo.labelingInfos.length === 1"
            << QVariant(true);
        // A field name that the description does not give reads as empty text.
        QTest::newRow("edit fields")
            << "info.editFieldsInfo.creatorField + '/' + info.editFieldsInfo.editorField"
            << QVariant("created_user/");
        QTest::newRow("ownership") << "[info.ownershipBasedAccessControl.allowOthersToQuery, "
                                      "info.ownershipBasedAccessControl.allowAnonymousToUpdate, "
                                      "info.ownershipBasedAccessControl.allowOthersToDelete].join()"
                                   << QVariant("true,true,false");
        // Assigning to a field that came from a description does not throw. The name stays "kind"
        // and the refusal is recorded in the field's error, so the script has to keep the same
        // field object to see it.
        QTest::newRow("field of a description is fixed")
            << "var f = info.field('kind'); f.name = 'other'; f.name + '|' + f.error.message"
            << QVariant("kind|Error:  Cannot change the name of Field after it is instantiated");
    }

    // Parses the fixture afresh for each row, so errors or assignments made by one expression
    // cannot reach the next.
    void layerDescription()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        auto impl = TerrikFeatureLayerInfoImpl::fromJson(fixture("featurelayer.json"));
        QVERIFY(impl);
        // The wrapper lives on the stack with no parent, and stands before the host so that the
        // script engine is gone when it is destroyed.
        QmlTerrikFeatureLayerInfo info(impl, nullptr);
        ScriptHost host;
        host.set("info", &info);
        QCOMPARE(host.eval(expression).toString(), expected.toString());
    }

    // Only a text symbol becomes a symbol object; the other rows each fail at a different point
    // and must give null. String() makes that null the visible text "null", so it cannot be
    // mistaken for an empty result.
    void labelingSymbol_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text symbol")
            << R"({"type": "textSymbol", "text": "Hi", "size": 12})"
            << "[l.symbol.symbolType, l.symbol.text, l.symbol.size, l.symbol.objectType].join()"
            << QVariant("4,Hi,12,TextSymbol");
        QTest::newRow("missing") << QString() << "String(l.symbol)" << QVariant("null");
        // A symbol that is valid in itself but of a kind other than text.
        QTest::newRow("another kind") << R"({"type": "simpleMarkerSymbol", "size": 3})"
                                      << "String(l.symbol)" << QVariant("null");
        QTest::newRow("unknown kind") << R"({"type": "text"})"
                                      << "String(l.symbol)" << QVariant("null");
        // The member is a JSON string and not an object, so there is no type member to look at.
        QTest::newRow("not an object") << R"("text")"
                                       << "String(l.symbol)" << QVariant("null");
    }

    void labelingSymbol()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        // The symbol text is pasted in as raw JSON, which is why one row carries its own quotes.
        // An empty text leaves the member out altogether, which differs from a member set to null.
        const QString json = symbol.isEmpty()
            ? QStringLiteral(R"({"labelExpression": "[kind]"})")
            : QStringLiteral(R"({"labelExpression": "[kind]", "symbol": %1})").arg(symbol);
        auto impl = LabelingInfoImpl::fromJson(json);
        QVERIFY(impl);
        QmlLabelingInfo info(impl, nullptr);
        ScriptHost host;
        host.set("l", &info);
        QCOMPARE(host.eval(expression).toString(), expected.toString());
        // Whatever the symbol member was, it comes back out.
        const QJsonValue given = objectOf(json).value(QStringLiteral("symbol"));
        // For an object just the type is compared, so other members may be written differently.
        // Any other value must match as a whole; a missing member is Undefined on both sides,
        // which also proves that writing does not add one.
        const QJsonValue written = impl->toJsonObject().value(QStringLiteral("symbol"));
        if (given.isObject())
            QCOMPARE(written.toObject().value(QStringLiteral("type")),
                given.toObject().value(QStringLiteral("type")));
        else
            QCOMPARE(written, given);
    }

    void layerDescriptionOverflow()
    {
        QJsonObject json = objectOf(fixture("featurelayer.json"));
        // Given as a text, so the exact digits do not depend on how a JSON number is held in the
        // object.
        json.insert("maxRecordCount", "9007199254740993");
        QmlTerrikFeatureLayerInfo info(TerrikFeatureLayerInfoImpl::fromJsonObject(json), nullptr);
        // The spy is connected before the first read, so that the count covers the text form as
        // well as the number form.
        QSignalSpy errors(&info, &QmlObject::errorChanged);
        QCOMPARE(info.maxRecordCount(), QStringLiteral("9007199254740993"));
        // 2^53+1 has no double of its own and becomes 2^53. This read sets the error; the single
        // signal counted next shows that the text form before it set none.
        QCOMPARE(info.maxRecordCountAsInt(), 9007199254740992.0);
        QCOMPARE(errors.count(), 1);
        ScriptHost host;
        host.set("info", &info);
        QCOMPARE(host.eval("info.error.message").toString(),
            QStringLiteral("Overflow detected on property maxRecordCountAsInt: 9007199254740993 truncated to "
                           "9007199254740992"));
        // Reading again sets the same error again.
        info.maxRecordCountAsInt();
        QCOMPARE(errors.count(), 2);
    }

    // The domain objects of a type's map are its children: reading the map again after the script
    // engine collected gives the same, living objects.
    void domainMapSurvivesCollection()
    {
        auto impl = TerrikFeatureLayerInfoImpl::fromJson(fixture("featurelayer.json"));
        // The wrapper is built around the type found by name in the parsed layer.
        QmlFeatureType type(impl->featureType(QStringLiteral("Big")), nullptr);
        ScriptHost host;
        host.set("type", &type);
        // The first read makes the domain objects and hands one to the script engine, which could
        // claim and delete it if it had no parent.
        QCOMPARE(host.eval("type.domains.pressure.name").toString(), QStringLiteral("High"));
        host.collect();
        QCOMPARE(host.eval("type.domains.pressure.name + '/' + type.domains.kind.name").toString(),
            QStringLiteral("High/Inherited"));
        QCOMPARE(host.eval("type.domains.pressure === type.domains.pressure").toBool(), true);
        // There is one child for "kind" and one for "pressure". After several reads of the map the
        // count is still two, so reading again does not add more objects to the type.
        QCOMPARE(type.findChildren<QmlObject *>().size(), 2);
    }

    void featureServiceDescription()
    {
        // Small inline JSON replaces a fixture here, so the effect of each member that is present
        // or left out can be read beside the checks.
        auto impl = TerrikFeatureServiceInfoImpl::fromJson(
            QStringLiteral("{\"maxRecordCount\": 1000, \"currentVersion\": 10.9, \"units\": 9001, "
                           "\"capabilities\": \"Create,Query,Sync\", "
                           "\"syncCapabilities\": {\"supportsAsync\": true}, \"editorTrackingInfo\": "
                           "{\"editorTrackingEnabled\": true}, "
                           "\"layers\": [{\"id\": 0, \"name\": \"Hydrants\"}, {\"id\": 1, \"idInfoType\": "
                           "0}], \"tables\": [{\"id\": 2}], "
                           "\"spatialReference\": {\"wkid\": 2056}, \"fullExtent\": {\"xmin\": 1, \"ymin\": "
                           "2, \"xmax\": 3, \"ymax\": 4}}"));
        QVERIFY(impl);
        QmlTerrikFeatureServiceInfo info(impl, nullptr);
        ScriptHost host;
        host.set("info", &info);
        QCOMPARE(
            host.eval(
                    "[info.maxRecordCount, info.maxRecordCountAsInt, info.version, info.unit.unitId].join()")
                .toString(),
            QStringLiteral("1000,1000,10.9,9001"));
        // The capabilities text is split into flags: "Create,Query,Sync" turns on sync, while
        // update, which it does not name, stays false.
        QCOMPARE(host.eval("[info.featureServiceCapabilities.supportsSync, "
                           "info.featureServiceCapabilities.supportsUpdate, "
                           "info.syncCapabilities.supportsAsync, "
                           "info.editorTrackingInfo.editorTrackingEnabled].join()")
                     .toString(),
            QStringLiteral("true,false,true,true"));
        // A layer entry without idInfoType is a layer with sublayer details, and idInfoType 0
        // makes it a plain IdInfo. A table entry without the member is a plain one from the start,
        // so the default depends on the list it stands in.
        QCOMPARE(host.eval("[info.layerInfos[0].objectType, info.layerInfos[1].objectType, "
                           "info.tableInfos[0].objectType].join()")
                     .toString(),
            QStringLiteral("MapServiceLayerIdInfo,IdInfo,IdInfo"));
        // The extent gives no reference of its own and takes 2056 from the service.
        QCOMPARE(host.eval("info.fullExtent.spatialReference.wkid").toInt(), 2056);
    }

    void sublayerDescription()
    {
        // Field types and the sublayer type are given as numbers in this JSON. The parent carries
        // idInfoType 1 to show that its wrapper does not follow that member.
        auto impl = TerrikMapServiceSublayerInfoImpl::fromJson(QStringLiteral(
            "{\"id\": 7, \"name\": \"Highways\", \"maxRecordCount\": 1000, \"sublayerType\": 0, "
            "\"parentLayer\": {\"id\": 0, \"name\": \"Roads\", \"idInfoType\": 1}, "
            "\"subLayers\": [{\"id\": 8, \"name\": \"Ramps\"}, {\"id\": 9, \"name\": \"Plain\", "
            "\"idInfoType\": 0}], "
            "\"capabilities\": \"Map,Query\", \"fields\": [{\"name\": \"lanes\", \"type\": 1}]}"));
        QVERIFY(impl);
        QmlTerrikMapServiceSublayerInfo info(impl, nullptr);
        ScriptHost host;
        host.set("info", &info);
        QCOMPARE(host.eval("[info.serviceLayerId, info.serviceLayerIdAsInt, info.serviceLayerName, "
                           "info.maxRecordCount].join()")
                     .toString(),
            QStringLiteral("7,7,Highways,1000"));
        // The parent is wrapped as a plain IdInfo although its idInfoType is 1, while entries of
        // the subLayers list follow theirs, as the next check shows.
        QCOMPARE(host.eval("info.parentLayerInfo.objectType + '/' + info.parentLayerInfo.name").toString(),
            QStringLiteral("IdInfo/Roads"));
        QCOMPARE(
            host.eval("info.sublayerInfos[0].objectType + '/' + info.sublayerInfos[1].objectType").toString(),
            QStringLiteral("MapServiceLayerIdInfo/IdInfo"));
        // The field that is not found shows as "null" because the parts are joined with +, which
        // spells null out.
        QCOMPARE(host.eval("info.capabilities.supportsQuery + '/' + info.field('lanes').fieldType + '/' + "
                           "info.field('x')")
                     .toString(),
            QStringLiteral("true/1/null"));
    }

    // Every description's text is stable from the first round trip on, and keeps what it does not read.
    void jsonRoundTrip_data()
    {
        // The kind selects an entry in roundTrip, and kept is a word that has to appear in quotes
        // in the written text. It is mostly the name of a member the reader does not know.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("kept");
        QTest::newRow("map service") << "map service" << fixture("mapservice.json") << "documentRevision";
        QTest::newRow("feature layer") << "feature layer" << fixture("featurelayer.json") << "editingNotes";
        // The id is beyond 2^53 and already a text, so it has to come through as the same digits.
        QTest::newRow("sublayer") << "sublayer"
                                  << "{\"id\": \"9007199254740993\", \"subLayers\": [{\"id\": 1}], "
                                     "\"parentLayer\": {\"id\": 0}, \"x\": 1}"
                                  << "x";
        QTest::newRow("feature service")
            << "feature service"
            << "{\"layers\": [{\"id\": 0, \"name\": \"A\"}], \"tables\": [{\"id\": 1}], \"units\": 9001, "
               "\"capabilities\": \"Create,Query\", \"syncCapabilities\": {\"supportsAsync\": true}, \"x\": "
               "[1]}"
            << "x";
        // The unknown member holds null here, so a writer that dropped null values would fail the
        // row.
        QTest::newRow("image service")
            << "image service"
            << "{\"name\": \"Elevation\", \"pixelType\": 9, \"rasterFunctionInfos\": [{\"name\": "
               "\"Hillshade\"}], "
               "\"extent\": {\"xmin\": 0, \"ymin\": 0, \"xmax\": 1, \"ymax\": 1}, \"x\": null}"
            << "x";
        QTest::newRow("coded domain") << "domain"
                                      << "{\"domainType\": 0, \"name\": \"D\", \"codedValues\": [{\"code\": "
                                         "\"a\", \"name\": \"A\"}], \"x\": 1}"
                                      << "x";
        // The limit is a bare number past -2^53, so the reader must take it from the digits and
        // the writer must turn it into a text.
        QTest::newRow("range domain")
            << "domain"
            << "{\"domainType\": 2, \"minValue\": -9007199254740995, \"maxValue\": 3, \"x\": 1}"
            << "x";
        QTest::newRow("inherited domain") << "domain"
                                          << "{\"domainType\": 1, \"x\": 1}"
                                          << "x";
        // Unlike a field's domain in the script tests, an unclassified domain still has a
        // description of its own, so that its JSON is not lost.
        QTest::newRow("domain of unknown kind") << "domain"
                                                << "{\"domainType\": 5, \"x\": 1}"
                                                << "x";
        QTest::newRow("feature type")
            << "feature type"
            << "{\"id\": \"A\", \"domains\": {\"f\": {\"domainType\": 1}}, \"templates\": [{}], \"x\": 1}"
            << "x";
        // Big integers appear in a member the reader knows and inside the free attribute map, and
        // both must be written exactly.
        QTest::newRow("subtype")
            << "subtype"
            << "{\"code\": 9007199254740993, \"prototypeAttributes\": {\"big\": 9007199254740993}, \"x\": 1}"
            << "x";
        QTest::newRow("template") << "template"
                                  << "{\"name\": \"T\", \"drawingTool\": 2, \"x\": 1}"
                                  << "x";
        // The two ends of the 64-bit range, one as a number and one as a text.
        QTest::newRow("relationship")
            << "relationship"
            << "{\"id\": 9223372036854775807, \"relatedTableId\": \"-9223372036854775808\", \"x\": 1}"
            << "x";
        QTest::newRow("layer time")
            << "layer time"
            << "{\"timeInterval\": 10, \"timeExtent\": {\"startTime\": -1000}, \"x\": 1}"
            << "x";
        QTest::newRow("service time") << "service time"
                                      << "{\"defaultInterval\": {\"duration\": 1.5, \"unit\": 4}, \"x\": 1}"
                                      << "x";
        QTest::newRow("tile info") << "tile info"
                                   << "{\"format\": \"webp\", \"origin\": {\"x\": 1, \"y\": 2}, "
                                      "\"levelsOfDetail\": [{\"level\": 3}], \"x\": 1}"
                                   << "x";
        QTest::newRow("document") << "document"
                                  << "{\"keywords\": [\"a\", \"b\"], \"x\": 1}"
                                  << "x";
        QTest::newRow("sync") << "sync"
                              << "{\"supportsSyncModelLayer\": true, \"x\": 1}"
                              << "x";
        // Capabilities are written as an array of names and not as an object, so the word to be
        // kept is an unknown array entry instead of a member name.
        QTest::newRow("feature capabilities") << "feature capabilities"
                                              << "[\"Sync\", \"Future\"]"
                                              << "Future";
        // A known name in lower case stands beside an unknown one.
        QTest::newRow("map capabilities") << "map capabilities"
                                          << "[\"tilesonly\", \"Other\"]"
                                          << "Other";
    }

    // Compares the second text with the first and not with the input, because writing may change
    // member order, spacing or the form of numbers. From the first text on, nothing may change any
    // more.
    void jsonRoundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(QString, json);
        QFETCH(QString, kept);
        const QString first = roundTrip(kind, json);
        QVERIFY2(first != QLatin1String("null"), qPrintable(json));
        QCOMPARE(roundTrip(kind, first), first);
        // With its quotes the word matches a member name as well as an array entry, so the same
        // check serves both shapes.
        QVERIFY2(first.contains(QLatin1Char('"') + kept + QLatin1Char('"')), qPrintable(first));
        // Integers that a double cannot hold are written as their exact texts.
        const QRegularExpression big(QStringLiteral("[^\"\\d](-?9\\d{15,})[^\"\\d]"));
        QVERIFY2(!big.match(first).hasMatch(), qPrintable(first));
    }

    // Inputs that must give no description at all, as opposed to one with default values.
    void notDescriptions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("json");
        // Six object-shaped kinds with three inputs each make 18 rows: a wrong top-level array, a
        // bare number and text that ends in the middle of an object.
        for (const char *kind :
            { "map service", "feature layer", "domain", "relationship", "tile info", "sync" }) {
            QTest::newRow(qPrintable(QLatin1String(kind) + " from an array")) << kind << "[1]";
            QTest::newRow(qPrintable(QLatin1String(kind) + " from a number")) << kind << "5";
            QTest::newRow(qPrintable(QLatin1String(kind) + " from broken text")) << kind << "{\"a\": ";
        }
        // The reverse case: capabilities are arrays, so an object is the wrong shape for them.
        QTest::newRow("capabilities from an object") << "map capabilities"
                                                     << "{\"Map\": true}";
        // 1e400 is beyond the largest double, about 1.8e308. The whole description is rejected,
        // and not just the one member.
        QTest::newRow("huge number") << "map service"
                                     << "{\"maxScale\": 1e400}";
    }

    void notDescriptions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, json);
        QCOMPARE(roundTrip(kind, json), QStringLiteral("null"));
    }

    // 64-bit members: exact numbers and decimal texts; anything else reads as unset with a warning.
    void int64Members_data()
    {
        // The value column is raw JSON, so quoted and bare numbers can both be given. The text
        // column is the number read, where -1 stands for unset, and warns says whether a message
        // is expected.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warns");
        QTest::newRow("number") << "7"
                                << "7" << false;
        // The digits must not pass through a double on the way, or the last one would change from
        // 3 to 2.
        QTest::newRow("number beyond 2^53") << "9007199254740993"
                                            << "9007199254740993" << false;
        // Blanks around the digits in a text are accepted.
        QTest::newRow("text") << "\" 42 \""
                              << "42" << false;
        QTest::newRow("negative text") << "\"-9223372036854775808\""
                                       << "-9223372036854775808" << false;
        // Null counts as not given, so it is unset without a warning, unlike the unusable values
        // below.
        QTest::newRow("null") << "null"
                              << "-1" << false;
        QTest::newRow("fraction") << "1.5"
                                  << "-1" << true;
        QTest::newRow("past 64 bits") << "1e30"
                                      << "-1" << true;
        // One more than the largest signed 64-bit value, 9223372036854775807. It must not wrap
        // round to a negative number.
        QTest::newRow("text past 64 bits") << "\"9223372036854775808\""
                                           << "-1" << true;
        // The whole text has to be a number; leading digits such as 12 are not enough.
        QTest::newRow("no number") << "\"12x\""
                                   << "-1" << true;
        QTest::newRow("object") << "{}"
                                << "-1" << true;
    }

    // Uses relatedTableId of a relationship as the sample member for reading 64-bit values.
    void int64Members()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(bool, warns);
        // The module switches its categories off when it registers; an app turns them on.
        DebugUtility::setAllEnabled(QStringLiteral("Qelvo.TerrikRuntime"), true);
        // The expectation has to be registered before the parsing that logs the message. Qt Test
        // fails the row if an expected message does not come, so this also proves that the warning
        // is given.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral("^The member relatedTableId holds no 64-bit integer")));
        auto info = RelationshipInfoImpl::fromJson(QStringLiteral("{\"relatedTableId\": %1}").arg(value));
        // Switched off again before the checks, because a failing QVERIFY or QCOMPARE returns at
        // once and would leave the categories on for whatever runs next.
        DebugUtility::setAllEnabled(QStringLiteral("Qelvo.TerrikRuntime"), false);
        QVERIFY(info);
        QCOMPARE(QString::number(info->relatedTableId()), text);
    }
};

// Defines main, which creates the application object and runs the slots. The moc output is
// included after it because a class with Q_OBJECT that is declared in a .cpp file needs its
// meta-object code in the same translation unit.
QTEST_MAIN(TestServiceDescriptions)
#include "tst_servicedescriptions.moc"
