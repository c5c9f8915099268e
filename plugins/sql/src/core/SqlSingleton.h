#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

class QJSEngine;
class QQmlEngine;

// The QML singleton Sql: the SQL drivers that can be loaded and every SQL connection of the process.
class SqlSingleton : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList availableDrivers READ availableDrivers CONSTANT)

public:
    explicit SqlSingleton(QObject *parent = nullptr);

    QStringList availableDrivers() const;

    // One map per connection with its settings; the password is never among them.
    Q_INVOKABLE QVariantList connections() const;

    static QObject *provider(QQmlEngine *engine, QJSEngine *scriptEngine);
};
