#pragma once

#include "TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>

#include <algorithm>
#include <memory>

// QML engines and objects that tests of the modules make.
namespace TestQml {

// An engine that imports the build's modules. Once a plugin is loaded, the qmldir in its resources is
// visible to every later engine, and Qt cannot load the plugin from there: the build's module folder
// goes first, the resource folder last.
inline std::unique_ptr<QQmlEngine> newEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    const QString resourceImports = QStringLiteral("qrc:/qt-project.org/imports");
    QStringList paths = engine->importPathList();
    paths.removeAll(resourceImports);
    paths.prepend(TestPaths::qmlDir());
    paths.append(resourceImports);
    engine->setImportPathList(paths);
    return engine;
}

// The object the QML source makes, owned by the caller; null when it cannot be made, with the
// component's errors in `errors`.
inline QObject *create(QQmlEngine &engine, const QByteArray &source, QString *errors = nullptr)
{
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("file:///test.qml")));
    QObject *object = component.isReady() ? component.create() : nullptr;
    if (errors)
        *errors = component.errorString();
    return object;
}

// The URIs of the modules the build made: each folder under its qml folder that holds a qmldir.
inline QStringList builtModules()
{
    const QDir root(TestPaths::qmlDir());
    QStringList uris;
    QDirIterator it(root.path(), { QStringLiteral("qmldir") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        uris << root.relativeFilePath(it.fileInfo().path()).replace(QLatin1Char('/'), QLatin1Char('.'));
    }
    uris.sort();
    return uris;
}

// The lines of a text file; none when it cannot be read.
inline QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace TestQml
