#include "ApiInfo.h"
#include "ModuleEngine.h"
#include "TerrikRuntimeEnvironmentImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TestLogging.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTest>

#include <memory>

namespace {

using LoggingCategory = const QLoggingCategory &(*)();
using TestLogging::enabledTypes;

const LoggingCategory kCategories[] = { QML_PLUGIN, QML_CORE, QML_SYSTEM, QML_GEOMETRY, QML_FEATURE,
    QML_GEODATABASE, QML_HYDROGRAPHY, QML_MAP, QML_LAYER, QML_PORTAL, QML_POPUP, QML_NA, QML_GEOCODING,
    QML_UTILITY, QML_SERVICE, QML_TASK, QML_GEOPROCESSING, QML_SYMBOLOGY, QML_INFO, QML_MODEL, QML_RASTER };

QString apiInfo()
{
    const QGVImpl::ApiInfo *info = QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject();
    return info ? info->apiInfo() : QStringLiteral("<none>");
}

} // namespace

// What the first engine that loads the module does once for the process. The steps depend on one another
// and on nothing having loaded the module before, so they are one test in a process of its own.
class TestPluginStartup : public QObject
{
    Q_OBJECT

private slots:
    void firstEngineSetsUpTheProcessOnce()
    {
        // One rule for one category; every other category of the module goes quiet.
        qputenv("QT_LOGGING_RULES", "Qelvo.TerrikRuntime.Model.info=true");

        // Before any engine: no runtime environment set up, every category on.
        QCOMPARE(QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject(), nullptr);
        for (LoggingCategory category : kCategories) {
            QVERIFY(QByteArray(category().categoryName()).startsWith("Qelvo.TerrikRuntime."));
            QCOMPARE(enabledTypes(category()), QStringLiteral("diwc"));
        }

        // The first engine: the API text, the image provider, the categories off but for the rules.
        QVERIFY(!qApp->property("Qelvo.TerrikRuntime.ApiInfo").isValid());
        auto first = moduleEngine();
        QCOMPARE(apiInfo(), QStringLiteral("QML"));
        QVERIFY(dynamic_cast<QQuickImageProvider *>(first->imageProvider("TerrikRuntimeImageProvider")));
        for (LoggingCategory category : kCategories) {
            const QString expected = category == QML_MODEL ? QStringLiteral("-i--") : QStringLiteral("----");
            QCOMPARE(enabledTypes(category()), expected);
        }

        // A later engine gets only the image provider: new rules and a new API text change nothing.
        const QGVImpl::ApiInfo *before = QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject();
        qputenv("QT_LOGGING_RULES", "Qelvo.TerrikRuntime.Core=true");
        qApp->setProperty("Qelvo.TerrikRuntime.ApiInfo", QStringLiteral("Pallora 3.2.79"));
        auto later = moduleEngine();
        QVERIFY(later->imageProvider("TerrikRuntimeImageProvider"));
        QCOMPARE(QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject(), before);
        QCOMPARE(apiInfo(), QStringLiteral("QML"));
        QCOMPARE(enabledTypes(QML_CORE()), QStringLiteral("----"));
    }
};

QTEST_MAIN(TestPluginStartup)
#include "tst_pluginstartup.moc"
