#include "ApiInfo.h"
#include "TerrikRuntimeEnvironmentImpl.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// An application that sets the API property but leaves it empty is treated as one that never set it.
class TestPluginApiInfoEmpty : public QObject
{
    Q_OBJECT

private slots:
    void emptyPropertyGivesQml()
    {
        qApp->setProperty("Qelvo.TerrikRuntime.ApiInfo", QStringLiteral(""));
        QVERIFY(qApp->property("Qelvo.TerrikRuntime.ApiInfo").isValid());
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(PALLORA_QML_DIR));
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        const QGVImpl::ApiInfo *info = QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject();
        QVERIFY(info);
        QCOMPARE(info->apiInfo(), QStringLiteral("QML"));
    }
};

QTEST_MAIN(TestPluginApiInfoEmpty)
#include "tst_pluginapiinfoempty.moc"
