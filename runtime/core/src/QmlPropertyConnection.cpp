/*
 * Remembers one connection per property name on a QObject, so that a new link can end the former
 * one, whoever made it.
 */
#include "QmlPropertyConnection.h"

#include <QObject>
#include <QVariant>

QByteArray QmlPropertyConnection::key(const char *property)
{
    return QByteArrayLiteral("Qelvo_") + property;
}

QMetaObject::Connection QmlPropertyConnection::kept(const QObject *impl, const char *property)
{
    if (!impl)
        return {};
    // A property that was never set converts to a default connection, which tests false, so drop()
    // has nothing to end.
    return impl->property(key(property).constData()).value<QMetaObject::Connection>();
}

void QmlPropertyConnection::drop(QObject *impl, const char *property)
{
    const QMetaObject::Connection connection = kept(impl, property);
    if (connection)
        QObject::disconnect(connection);
}

void QmlPropertyConnection::keep(
    QObject *impl, const char *property, const QMetaObject::Connection &connection)
{
    if (!impl)
        return;
    drop(impl, property);
    impl->setProperty(key(property).constData(), QVariant::fromValue(connection));
}
