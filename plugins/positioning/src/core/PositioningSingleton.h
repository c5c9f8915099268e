#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QJSEngine;
class QQmlEngine;

// The Positioning singleton: what the platform offers.
class PositioningSingleton : public QObject
{
    Q_OBJECT

    // The platform's position back-ends, as Qt reports them at the moment of reading.
    Q_PROPERTY(QStringList availablePositionSources READ availablePositionSources CONSTANT)

public:
    explicit PositioningSingleton(QObject *parent = nullptr);

    QStringList availablePositionSources() const;

    // One per process, made for the requesting engine; made again for a later engine once it is gone.
    static QObject *singletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    static QPointer<PositioningSingleton> s_singleton;
};
