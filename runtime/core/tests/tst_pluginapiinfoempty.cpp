#include "ApiInfoCheck.h"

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
        checkApiInfoAfterLoad(QStringLiteral("QML"));
    }
};

QTEST_MAIN(TestPluginApiInfoEmpty)
#include "tst_pluginapiinfoempty.moc"
