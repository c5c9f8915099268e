#include "SqlSingleton.h"

#include "SqlLogging.h"

#include <QPointer>
#include <QQmlEngine>
#include <QSqlDatabase>

namespace {

// Owned by the engine that asked first; the guard lets a request after that engine is gone make a new one.
QPointer<SqlSingleton> s_instance;

} // namespace

SqlSingleton::SqlSingleton(QObject *parent)
    : QObject(parent)
{ }

QStringList SqlSingleton::availableDrivers() const
{
    return QSqlDatabase::drivers();
}

QVariantList SqlSingleton::connections() const
{
    QVariantList list;
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &name : names) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        list.append(QVariantMap {
            { QStringLiteral("connectionName"), db.connectionName() },
            { QStringLiteral("connectOptions"), db.connectOptions() },
            { QStringLiteral("driverName"), db.driverName() },
            { QStringLiteral("databaseName"), db.databaseName() },
            { QStringLiteral("hostName"), db.hostName() },
            { QStringLiteral("port"), db.port() },
            { QStringLiteral("userName"), db.userName() },
            { QStringLiteral("isOpen"), db.isOpen() },
            { QStringLiteral("isValid"), db.isValid() },
        });
    }
    return list;
}

QObject *SqlSingleton::provider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qCDebug(SQL) << Q_FUNC_INFO << s_instance.data();
    if (!s_instance) {
        s_instance = new SqlSingleton(engine);
        // Only its parent engine deletes it: another engine that shares it must not take it away.
        QQmlEngine::setObjectOwnership(s_instance, QQmlEngine::CppOwnership);
    }
    return s_instance;
}
