#pragma once

#include <QMetaObject>
#include <QMetaType>

class QObject;

Q_DECLARE_METATYPE(QMetaObject::Connection)

// The link an object-valued property keeps to its value's objectChanged, stored in the dynamic property
// "Qelvo_<property>" of the wrapper's implementation object so that every wrapper of it finds the link.
class QmlPropertyConnection
{
public:
    static QByteArray key(const char *property);
    // Disconnects the kept link, when there is one that is still connected.
    static void drop(QObject *impl, const char *property);
    // Drops the kept link and keeps the new one in its place.
    static void keep(QObject *impl, const char *property, const QMetaObject::Connection &connection);
    static QMetaObject::Connection kept(const QObject *impl, const char *property);
};
