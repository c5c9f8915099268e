#include "BingMapsLayerImpl.h"
#include "HttpTestServer.h"
#include "QmlBingMapsLayer.h"
#include "QmlDebug.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlPortal.h"
#include "TestHooks.h"
#include "TestQml.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using LoadStatus = QmlEnums::LoadStatus;
using Style = QmlEnums::BingMapsLayerStyle;

namespace {

const QString goodKey = QStringLiteral("good-key");

LoadStatus waitLoadEnd(QmlBingMapsLayer *layer)
{
    QSignalSpy spy(layer, &QmlBingMapsLayer::loadStatusChanged);
    layer->load();
    for (int i = 0; i < 30 && layer->loadStatus() != LoadStatus::LoadStatusLoaded
         && layer->loadStatus() != LoadStatus::LoadStatusFailedToLoad;
         ++i)
        spy.wait(1000);
    return layer->loadStatus();
}

QMutex logMutex;
QStringList logLines;

void keepLogLine(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker locker(&logMutex);
    logLines.append(QString::fromUtf8(context.category ? context.category : "") + QLatin1Char(' ') + message);
}

} // namespace

class tst_BingMaps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsFromMetadata_data();
    void loadsFromMetadata();
    void failures_data();
    void failures();
    void fixedWhileLoading();
    void keyInNoLogLine();
    void qmlDeclaration();

private:
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<QQmlEngine> m_engine;
};

void tst_BingMaps::initTestCase()
{
    m_server = std::make_unique<HttpTestServer>();
    QVERIFY(m_server->start());
    qputenv("PALLORA_BING_METADATA_URL", m_server->url(QStringLiteral("/bing/")).toEncoded());
    m_engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> object(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.1\nBingMapsLayer {}", &errors));
    QVERIFY2(object, qPrintable(errors));
}

void tst_BingMaps::loadsFromMetadata_data()
{
    QTest::addColumn<Style>("style");
    QTest::addColumn<QString>("styleName");
    QTest::newRow("aerial") << Style::BingMapsLayerStyleAerial << QStringLiteral("Aerial");
    QTest::newRow("hybrid") << Style::BingMapsLayerStyleHybrid << QStringLiteral("AerialWithLabels");
    QTest::newRow("road") << Style::BingMapsLayerStyleRoad << QStringLiteral("Road");
}

void tst_BingMaps::loadsFromMetadata()
{
    QFETCH(Style, style);
    QFETCH(QString, styleName);
    QmlBingMapsLayer layer;
    QSignalSpy keyChanged(&layer, &QmlBingMapsLayer::keyChanged);
    layer.setKey(goodKey);
    layer.setKey(goodKey);
    QCOMPARE(keyChanged.count(), 1);
    layer.setCulture(QStringLiteral("nb-NO"));
    layer.setStyle(style);
    m_server->clear();
    QCOMPARE(waitLoadEnd(&layer), LoadStatus::LoadStatusLoaded);

    const auto records = m_server->records();
    QCOMPARE(records.size(), 1);
    const QUrl asked(records.first().value(QStringLiteral("path")).toString());
    QCOMPARE(asked.path(), QStringLiteral("/bing/Imagery/Metadata/") + styleName);
    const QUrlQuery query(asked);
    QCOMPARE(query.queryItemValue(QStringLiteral("key")), goodKey);
    QCOMPARE(query.queryItemValue(QStringLiteral("culture")), QStringLiteral("nb-NO"));
    QCOMPARE(query.queryItemValue(QStringLiteral("uriScheme")), QStringLiteral("https"));

    // Level 3, row 5, column 3: quadkey "213", subdomain (5 + 3) mod 4.
    const QUrl tile = layer.rtBingMapsLayerImpl()->tileUrl(3, 5, 3);
    QCOMPARE(tile.path(), QStringLiteral("/bing/tiles/t0/213"));
    QCOMPARE(QUrlQuery(tile).queryItemValue(QStringLiteral("mkt")), QStringLiteral("nb-NO"));
    QCOMPARE(layer.rtBingMapsLayerImpl()->tileUrl(1, 0, 1).path(), QStringLiteral("/bing/tiles/t1/1"));
}

void tst_BingMaps::failures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("no key") << QString() << QStringLiteral("A Bing Maps key is required");
    QTest::newRow("refused key") << QStringLiteral(
        "bad-key") << QStringLiteral("Access was denied. You may have entered your credentials incorrectly.");
}

void tst_BingMaps::failures()
{
    QFETCH(QString, key);
    QFETCH(QString, message);
    QmlBingMapsLayer layer;
    layer.setKey(key);
    QCOMPARE(waitLoadEnd(&layer), LoadStatus::LoadStatusFailedToLoad);
    QCOMPARE(loadErrorText(&layer), message);
    // A failed load lets the settings change again.
    layer.setKey(goodKey);
    QCOMPARE(layer.key(), goodKey);
    QCOMPARE(errorText(&layer), QString());
}

void tst_BingMaps::fixedWhileLoading()
{
    QmlBingMapsLayer layer;
    layer.setKey(goodKey);
    QSignalSpy styleChanged(&layer, &QmlBingMapsLayer::styleChanged);
    QGVImpl::TestHooks::holdCompletions();
    layer.load();
    QCOMPARE(layer.loadStatus(), LoadStatus::LoadStatusLoading);
    layer.setStyle(Style::BingMapsLayerStyleRoad);
    QCOMPARE(errorText(&layer), QStringLiteral("Cannot set style on BingMapsLayer after it's loaded"));
    QCOMPARE(layer.style(), Style::BingMapsLayerStyleAerial);
    layer.setKey(QStringLiteral("other"));
    QCOMPARE(errorText(&layer), QStringLiteral("Cannot change the key on BingMapsLayer after it's loaded"));
    QCOMPARE(styleChanged.count(), 0);
    QTRY_VERIFY(QGVImpl::TestHooks::heldCompletionCount() > 0);
    QGVImpl::TestHooks::releaseCompletions();
    QTRY_COMPARE(layer.loadStatus(), LoadStatus::LoadStatusLoaded);
}

void tst_BingMaps::keyInNoLogLine()
{
    const QString key = QStringLiteral("secret-key-7c1d");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    QmlDebug::setAllEnabled(true);
    const QtMessageHandler previous = qInstallMessageHandler(&keepLogLine);
    {
        QmlBingMapsLayer refused;
        refused.setKey(key);
        waitLoadEnd(&refused);
        refused.setKey(key + QStringLiteral("-late"));
        QmlBingMapsLayer loaded;
        loaded.setKey(goodKey);
        waitLoadEnd(&loaded);
        loaded.setKey(key);
    }
    qInstallMessageHandler(previous);
    QmlDebug::setAllEnabled(false);
    QLoggingCategory::setFilterRules(QString());
    QMutexLocker locker(&logMutex);
    QVERIFY(!logLines.isEmpty());
    for (const QString &line : qAsConst(logLines)) {
        QVERIFY2(!line.contains(key), qPrintable(line));
        QVERIFY2(!line.contains(goodKey), qPrintable(line));
    }
}

void tst_BingMaps::qmlDeclaration()
{
    QString errors;
    std::unique_ptr<QObject> object(TestQml::create(*m_engine,
        "import Qelvo.TerrikRuntime 100.1\nBingMapsLayer { key: \"good-key\"; style: "
        "Enums.BingMapsLayerStyleRoad; "
        "Portal {} }",
        &errors));
    auto *layer = qobject_cast<QmlBingMapsLayer *>(object.get());
    QVERIFY2(layer, qPrintable(errors));
    QCOMPARE(layer->style(), Style::BingMapsLayerStyleRoad);
    QmlPortal *portal = layer->portal();
    QVERIFY(portal);
    QCOMPARE(layer->portal(), portal);
    QCOMPARE(portal->parent(), layer);
    QSignalSpy portalChanged(layer, &QmlBingMapsLayer::portalChanged);
    layer->setPortal(portal);
    QCOMPARE(portalChanged.count(), 1);
    layer->setPortal(nullptr);
    QCOMPARE(portalChanged.count(), 1);
    QCOMPARE(layer->portal(), portal);
}

QTEST_MAIN(tst_BingMaps)
#include "tst_bingmaps.moc"
