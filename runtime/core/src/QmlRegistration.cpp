/*
 * Holds the part of QML type registration that needs no templates, fixed to the shared major
 * version.
 */
#include "QmlRegistration.h"

QString QmlRegistration::notCreatableReason(const char *qmlName)
{
    return QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(qmlName));
}

void QmlRegistration::uncreatableMetaObject(
    const QMetaObject &metaObject, const char *uri, int minor, const char *qmlName)
{
    // QML reports the reason text when a document tries to instantiate the name.
    qmlRegisterUncreatableMetaObject(
        metaObject, uri, majorVersion, minor, qmlName, notCreatableReason(qmlName));
}

void QmlRegistration::module(const char *uri)
{
    qmlRegisterModule(uri, majorVersion, latestMinorVersion);
}
