#pragma once

#include <QQmlEngine>
#include <QStringList>

namespace TestEngine {

// Once a module's plugin is loaded, the qmldir it carries in its resources is visible to every later
// engine; searched first, it hides the on-disk module whose plugin can be loaded. Tests that make more
// than one engine search the resource import folder last.
inline void searchResourceImportsLast(QQmlEngine *engine)
{
    const QString resourceImports = QStringLiteral("qrc:/qt-project.org/imports");
    QStringList paths = engine->importPathList();
    if (paths.removeAll(resourceImports) > 0) {
        paths.append(resourceImports);
        engine->setImportPathList(paths);
    }
}

} // namespace TestEngine
