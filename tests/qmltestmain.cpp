#include <QQmlEngine>
#include <QtQuickTest>

// Qt 5.15 searches "qrc:/qt-project.org/imports" before the folders of QML2_IMPORT_PATH. Once a
// plugin that carries its qmldir in its resources is loaded, the next test file's engine would take
// that qmldir and not find the plugin library beside it, so the resource folder goes last.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        const QString resources = QStringLiteral("qrc:/qt-project.org/imports");
        QStringList paths = engine->importPathList();
        if (paths.removeAll(resources) > 0) {
            paths.append(resources);
            engine->setImportPathList(paths);
        }
    }
};

QUICK_TEST_MAIN_WITH_SETUP(pallora, Setup)

#include "qmltestmain.moc"
