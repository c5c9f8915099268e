#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

// Every test file gets a new engine. Once a module's plugin is loaded, the qmldir it carries in its
// resources is visible to later engines; searched first, it would hide the on-disk module whose plugin
// can be loaded. Search the resource import folder last.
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
