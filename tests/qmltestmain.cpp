#include <QQmlEngine>
#include <QtQuickTest>

// Every test file gets a fresh engine in the same process. Once a module's plugin is loaded, its
// resource qmldir under "qrc:/qt-project.org/imports" is visible, and Qt 5.15 searches that path
// before the on-disk modules; from the resource qmldir it cannot find the plugin library. Searching
// the on-disk modules first keeps later files importing the module the way the first one did.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        const QString resourceImports = QStringLiteral("qrc:/qt-project.org/imports");
        QStringList paths = engine->importPathList();
        if (paths.removeAll(resourceImports) > 0) {
            paths.append(resourceImports);
            engine->setImportPathList(paths);
        }
    }
};

QUICK_TEST_MAIN_WITH_SETUP(pallora, Setup)

#include "qmltestmain.moc"
