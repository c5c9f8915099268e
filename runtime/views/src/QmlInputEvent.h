#pragma once

#include <QInputEvent>
#include <QObject>

// Base of the short-lived event objects a view's input signals carry ("InputEvent"); they live only during
// the signal, over the core's own event object, so writing accepted changes what the core sees.
class QmlInputEvent : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool accepted READ isAccepted WRITE setAccepted)
    Q_PROPERTY(int modifiers READ modifiers CONSTANT)

public:
    explicit QmlInputEvent(QObject *parent = nullptr);
    ~QmlInputEvent() override;

    virtual QInputEvent *inputEvent() = 0;
    virtual const QInputEvent *inputEvent() const = 0;

    bool isAccepted() const;
    void setAccepted(bool accepted);
    int modifiers() const;
};
