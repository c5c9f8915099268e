#pragma once

#include "QmlObject.h"

// The scene views' process-wide memory limit ("SceneViewUtility", a singleton). The limit is a 64-bit count
// of bytes shown as a double: a read that loses digits reports the overflow as the error; a write of a value
// that is no count of bytes (NaN, negative, 2^64 or more) is refused with an error and changes nothing.
class QmlSceneViewUtility : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(double memoryLimit READ memoryLimit WRITE setMemoryLimit NOTIFY memoryLimitChanged)

public:
    explicit QmlSceneViewUtility(QObject *parent = nullptr);
    ~QmlSceneViewUtility() override;

    double memoryLimit();
    void setMemoryLimit(double limit);

signals:
    void memoryLimitChanged();
};
