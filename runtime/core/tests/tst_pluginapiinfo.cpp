#include "ApiInfoCheck.h"

#include <QTest>

// The application names the API before the first engine loads the module, as the player does.
class TestPluginApiInfo : public QObject
{
    Q_OBJECT

private slots:
    void applicationPropertyReachesTheCore()
    {
        qApp->setProperty("Qelvo.TerrikRuntime.ApiInfo", QStringLiteral("Pallora 3.2.79"));
        checkApiInfoAfterLoad(QStringLiteral("Pallora 3.2.79"));
    }
};

QTEST_MAIN(TestPluginApiInfo)
#include "tst_pluginapiinfo.moc"
