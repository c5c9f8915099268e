#include "PositioningSingleton.h"

#include <QDebug>
#include <QGeoPositionInfoSource>
#include <QQmlEngine>

QPointer<PositioningSingleton> PositioningSingleton::s_singleton;

PositioningSingleton::PositioningSingleton(QObject *parent)
    : QObject(parent)
{ }

QStringList PositioningSingleton::availablePositionSources() const
{
    return QGeoPositionInfoSource::availableSources();
}

QObject *PositioningSingleton::singletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << s_singleton.data();
    if (!s_singleton) {
        s_singleton = new PositioningSingleton(engine);
        // Its parent engine owns it: another engine that was handed it must not delete it.
        QQmlEngine::setObjectOwnership(s_singleton, QQmlEngine::CppOwnership);
    }
    return s_singleton;
}
