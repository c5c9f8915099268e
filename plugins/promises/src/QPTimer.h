#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>

// The timer that the promises settle through: one-shot callbacks on a later pass of the event loop.
class QPTimer : public QObject
{
    Q_OBJECT

public:
    explicit QPTimer(QObject *parent = nullptr);

    // Calls func once, without arguments, after at least interval milliseconds (a negative interval
    // counts as 0), always through the event loop. The id it returns is never handed out again, so
    // clearing a timeout that has fired cannot cancel a later one.
    Q_INVOKABLE int setTimeout(QJSValue func, int interval);
    // Forgets the pending timeout of that id; any other id is ignored.
    Q_INVOKABLE void clearTimeout(int id);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Pending
    {
        int timerId = 0;
        QJSValue func;
    };

    int nextId();

    QHash<int, Pending> m_pending; // by the id handed out
    QHash<int, int> m_idOfTimer; // Qt's timer id to the id handed out
    int m_lastId = 0;
};
