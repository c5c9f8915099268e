#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariantMap>

// The process environment for QML. Names and values cross to the system as UTF-8.
class Environment : public QObject
{
    Q_OBJECT

public:
    explicit Environment(QObject *parent = nullptr);

    Q_INVOKABLE QJSValue value(
        const QString &variable, const QJSValue &defaultValue = QJSValue(QString())) const;
    Q_INVOKABLE QJSValue setValue(const QString &name, const QJSValue &value);
    Q_INVOKABLE QJSValue remove(const QString &name);
    Q_INVOKABLE bool isSet(const QString &name) const;
    Q_INVOKABLE bool isEmpty(const QString &name) const;

    // Applies many variables at once, in key order; existing ones are kept unless overwrite is true.
    static void setValues(const QVariantMap &values, bool overwrite);

signals:
    void valueChanged(const QString &name, const QJSValue &value);
};
