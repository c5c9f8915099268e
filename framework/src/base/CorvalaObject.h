#pragma once

#include <QObject>

class CorvalaObject : public QObject
{
    Q_OBJECT

public:
    explicit CorvalaObject(QObject *parent = nullptr);

    // Hands a newly made object to QML, which then owns it.
    static QObject *setJavaScriptOwnership(QObject *object);

    template<typename T>
    static T *setJavaScriptOwnership(T *object)
    {
        setJavaScriptOwnership(static_cast<QObject *>(object));
        return object;
    }
};
