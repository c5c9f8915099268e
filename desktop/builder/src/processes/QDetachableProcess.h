#pragma once

#include <QProcess>

// A QProcess whose owner may set its state: a process marked not running is neither killed nor
// waited for when it is destroyed.
class QDetachableProcess : public QProcess
{
    Q_OBJECT

public:
    using QProcess::QProcess;

    void setProcessState(QProcess::ProcessState state) { QProcess::setProcessState(state); }
};
