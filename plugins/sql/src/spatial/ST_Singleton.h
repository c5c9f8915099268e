#pragma once

#include <QObject>

class QJSEngine;
class QQmlEngine;

// The QML singleton ST of the spatial SQL values.
class ST_Singleton : public QObject
{
    Q_OBJECT

public:
    explicit ST_Singleton(QObject *parent = nullptr);

    // One instance for the process, made without parent on the first request.
    static QObject *provider(QQmlEngine *engine, QJSEngine *scriptEngine);
};
