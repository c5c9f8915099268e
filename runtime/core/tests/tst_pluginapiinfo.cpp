#include "ApiInfo.h"
#include "TerrikRuntimeEnvironmentImpl.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// The application names the API before the first engine loads the module, as the player does.
class TestPluginApiInfo : public QObject
{
    Q_OBJECT

private slots:
    void applicationPropertyReachesTheCore()
    {
        qApp->setProperty("Qelvo.TerrikRuntime.ApiInfo", QStringLiteral("Pallora 3.2.79"));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(PALLORA_QML_DIR));
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        const QGVImpl::ApiInfo *info = QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject();
        QVERIFY(info);
        QCOMPARE(info->apiInfo(), QStringLiteral("Pallora 3.2.79"));
    }
};

QTEST_MAIN(TestPluginApiInfo)
#include "tst_pluginapiinfo.moc"
