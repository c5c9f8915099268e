#pragma once

#include <QObject>

class QJSEngine;
class QQmlEngine;

// The QML singleton Coordinate, which parses and formats coordinate notations.
class CoordinateSingleton : public QObject
{
    Q_OBJECT

public:
    explicit CoordinateSingleton(QObject *parent = nullptr);

    // One instance for the process, made without parent on the first request.
    static QObject *provider(QQmlEngine *engine, QJSEngine *scriptEngine);
};
