#pragma once

#include "TestPaths.h"

#include <QJSValue>
#include <QMetaMethod>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTest>
#include <QVariant>

#include <initializer_list>
#include <memory>

// What the SQL module's C++ tests share: a QML engine that imports the module from the build, QML
// objects made from source, calls of their script functions, and the sqlite3 program as the peer.
namespace SqlTest {

// Once a plugin is loaded its resource qmldir is visible to every later engine, and Qt cannot load
// the plugin from there: search the build's module folder first.
inline std::unique_ptr<QQmlEngine> newEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    QStringList paths = engine->importPathList();
    paths.removeAll(QStringLiteral("qrc:/qt-project.org/imports"));
    paths.prepend(TestPaths::qmlDir());
    paths.append(QStringLiteral("qrc:/qt-project.org/imports"));
    engine->setImportPathList(paths);
    return engine;
}

inline std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &body)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport Terrik.Corvala.Sql 1.0\n" + body,
        QUrl(QStringLiteral("file:///sql-test.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errors();
    return object;
}

// Calls an invokable method or a function that the object's QML declares, by name and argument count.
inline QVariant call(QObject *object, const char *function, std::initializer_list<QVariant> arguments = {})
{
    const QMetaObject *meta = object->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != function || method.parameterCount() != int(arguments.size()))
            continue;
        QVector<QVariant> values(arguments);
        const QList<QByteArray> typeNames = method.parameterTypes();
        QGenericArgument args[3];
        for (int a = 0; a < values.size() && a < 3; ++a) {
            const int type = method.parameterType(a);
            if (type == QMetaType::QVariant) {
                args[a] = QGenericArgument("QVariant", &values[a]);
            } else {
                values[a].convert(type);
                args[a] = QGenericArgument(typeNames.at(a).constData(), values[a].constData());
            }
        }
        QVariant result;
        if (method.returnType() != QMetaType::Void && method.returnType() != QMetaType::QVariant)
            result = QVariant(QVariant::Type(method.returnType()));
        const QGenericReturnArgument returned = method.returnType() == QMetaType::Void
            ? QGenericReturnArgument()
            : method.returnType() == QMetaType::QVariant
            ? QGenericReturnArgument("QVariant", &result)
            : QGenericReturnArgument(method.typeName(), result.data());
        method.invoke(object, Qt::DirectConnection, returned, args[0], args[1], args[2]);
        return result.userType() == qMetaTypeId<QJSValue>() ? result.value<QJSValue>().toVariant() : result;
    }
    qWarning() << "No function" << function << "on" << object;
    return QVariant();
}

// Runs the sqlite3 program on a database file; its output without the last line break.
inline QString sqlite3(const QString &databasePath, const QString &sql)
{
    QProcess process;
    process.start(qEnvironmentVariable("SQLITE3_PROGRAM", QStringLiteral("sqlite3")),
        { QStringLiteral("-batch"), databasePath, sql });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning() << "sqlite3 failed:" << process.readAllStandardError();
    QString output = QString::fromUtf8(process.readAllStandardOutput());
    if (output.endsWith(QLatin1Char('\n')))
        output.chop(1);
    return output;
}

// An outside program the tests compare with; empty when it is not installed.
inline QString peer(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Runs a peer with `input` on its standard input; its standard output, or a null text when it fails.
inline QString runPeer(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return QString();
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << program << arguments << "failed:" << process.readAllStandardError();
        return QString();
    }
    // Not null, also when the peer writes nothing.
    return QStringLiteral("") + QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace SqlTest
