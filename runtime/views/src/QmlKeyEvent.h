/*
 * Gives QML handlers the details of a key event, read directly from a borrowed QKeyEvent, while
 * the base class serves accepted and modifiers through inputEvent().
 */
#pragma once

#include "QmlInputEvent.h"

#include <QKeyEvent>

// A key event of a view ("KeyEvent").
class QmlKeyEvent : public QmlInputEvent
{
    Q_OBJECT

    Q_PROPERTY(int key READ key CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool isAutoRepeat READ isAutoRepeat CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    QmlKeyEvent(QKeyEvent &event, QObject *parent);
    ~QmlKeyEvent() override;

    QInputEvent *inputEvent() override;
    const QInputEvent *inputEvent() const override;
    QKeyEvent *keyEvent() { return m_event; }
    const QKeyEvent *keyEvent() const { return m_event; }

    int key() const { return m_event->key(); }
    QString text() const { return m_event->text(); }
    bool isAutoRepeat() const { return m_event->isAutoRepeat(); }
    int count() const { return m_event->count(); }

private:
    // Not owned; taken from a reference, so the getters skip null checks, but it must outlive this
    // wrapper's use.
    QKeyEvent *m_event;
};
