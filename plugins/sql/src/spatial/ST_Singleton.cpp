#include "ST_Singleton.h"

#include "SqlLogging.h"

#include <QPointer>
#include <QQmlEngine>

namespace {

QPointer<ST_Singleton> s_instance;

} // namespace

ST_Singleton::ST_Singleton(QObject *parent)
    : QObject(parent)
{ }

QObject *ST_Singleton::provider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(engine)
    Q_UNUSED(scriptEngine)
    qCDebug(SQL_ST) << Q_FUNC_INFO << s_instance.data();
    if (!s_instance) {
        s_instance = new ST_Singleton;
        // Shared by every engine: none of them may delete it.
        QQmlEngine::setObjectOwnership(s_instance, QQmlEngine::CppOwnership);
    }
    return s_instance;
}
