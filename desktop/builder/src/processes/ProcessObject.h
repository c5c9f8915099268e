#pragma once

#include "CorvalaObject.h"

#include <QProcess>
#include <QStringList>

// What the QML types "Process" and "SynchronousProcess" share: the program, its arguments and folder,
// and the state and outcome of the QProcess that runs it, as properties.
class ProcessObject : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(ProcessState state READ state NOTIFY stateChanged)
    Q_PROPERTY(ProcessError error READ error NOTIFY errorChanged)
    Q_PROPERTY(qint64 processId READ processId NOTIFY processIdChanged)
    Q_PROPERTY(int exitCode READ exitCode NOTIFY exitCodeChanged)
    Q_PROPERTY(ExitStatus exitStatus READ exitStatus NOTIFY exitStatusChanged)
    Q_PROPERTY(QString program READ program WRITE setProgram NOTIFY programChanged)
    Q_PROPERTY(QStringList arguments READ arguments WRITE setArguments NOTIFY argumentsChanged)
    Q_PROPERTY(QString workingDirectory READ workingDirectory WRITE setWorkingDirectory NOTIFY
            workingDirectoryChanged)

public:
    enum ProcessState {
        NotRunning = QProcess::NotRunning,
        Starting = QProcess::Starting,
        Running = QProcess::Running,
    };
    Q_ENUM(ProcessState)

    enum ProcessError {
        FailedToStart = QProcess::FailedToStart,
        Crashed = QProcess::Crashed,
        Timedout = QProcess::Timedout,
        ReadError = QProcess::ReadError,
        WriteError = QProcess::WriteError,
        UnknownError = QProcess::UnknownError,
    };
    Q_ENUM(ProcessError)

    enum ExitStatus {
        NormalExit = QProcess::NormalExit,
        CrashExit = QProcess::CrashExit,
    };
    Q_ENUM(ExitStatus)

    ~ProcessObject() override;

    ProcessState state() const;
    virtual ProcessError error() const;
    virtual qint64 processId() const;
    int exitCode() const;
    ExitStatus exitStatus() const;
    QString program() const;
    void setProgram(const QString &program);
    QStringList arguments() const;
    void setArguments(const QStringList &arguments);
    QString workingDirectory() const;
    void setWorkingDirectory(const QString &workingDirectory);

signals:
    void started();
    void finished();

    void stateChanged();
    void errorChanged();
    void processIdChanged();
    void exitCodeChanged();
    void exitStatusChanged();
    void programChanged();
    void argumentsChanged();
    void workingDirectoryChanged();

protected:
    explicit ProcessObject(QObject *parent = nullptr);

    // The process the properties read; the type makes it, as a child of this object.
    QProcess *process() const { return m_process; }
    void setProcess(QProcess *process) { m_process = process; }
    // Ends the process while the type is still whole and without signals to it: a running program ends
    // here. For the types' destructors.
    void deleteProcess();
    // Starts the command as given, never split at blanks, and announces the program, arguments and
    // folder it replaced.
    void startCommand(const QString &command, const QStringList &arguments);

private:
    QProcess *m_process = nullptr;
};
