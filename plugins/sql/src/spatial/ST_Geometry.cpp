#include "ST_Geometry.h"

#include "SqlLogging.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QVariant>

QQmlEngine *ST_Geometry::engine()
{
    const QVariant value = qApp ? qApp->property("STEngine") : QVariant();
    // Read as it was stored, without a cast that would look into the object.
    QQmlEngine *engine = value.userType() == qMetaTypeId<QQmlEngine *>()
        ? *static_cast<QQmlEngine *const *>(value.constData())
        : nullptr;
    if (!engine)
        qCCritical(SQL_ST) << Q_FUNC_INFO << "Null STEngine";
    return engine;
}
