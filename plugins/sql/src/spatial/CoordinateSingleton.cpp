#include "CoordinateSingleton.h"

#include "SqlLogging.h"

#include <QPointer>
#include <QQmlEngine>

namespace {

QPointer<CoordinateSingleton> s_instance;

} // namespace

CoordinateSingleton::CoordinateSingleton(QObject *parent)
    : QObject(parent)
{ }

QObject *CoordinateSingleton::provider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(engine)
    Q_UNUSED(scriptEngine)
    qCDebug(SQL_COORDINATE) << Q_FUNC_INFO << s_instance.data();
    if (!s_instance) {
        s_instance = new CoordinateSingleton;
        // Shared by every engine: none of them may delete it.
        QQmlEngine::setObjectOwnership(s_instance, QQmlEngine::CppOwnership);
    }
    return s_instance;
}
