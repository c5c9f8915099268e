#pragma once

#include <QObject>

class QDetachableProcess;

// Keeps the processes that were detached from their QML objects: it drops their output, so a program
// that writes is not stopped by a full or closed pipe, and deletes each one when it ends. When the
// application goes away it lets the rest go without killing them.
class DetachedProcessKeeper : public QObject
{
    Q_OBJECT

public:
    ~DetachedProcessKeeper() override;

    // Takes the running process over.
    static void keep(QDetachableProcess *process);

private:
    explicit DetachedProcessKeeper(QObject *parent);

    static DetachedProcessKeeper *instance();
};
