#pragma once

#include "CorvalaObject.h"

#include <QProcess>
#include <QStringList>

// The QML type "SynchronousProcess": runs a program to its end, or until the time-out, while the
// caller waits, and keeps its output as text.
class SynchronousProcess : public CorvalaObject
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
    // Milliseconds for the start and again for the finish; -1 waits without limit.
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout)
    Q_PROPERTY(QString standardInput READ standardInput WRITE setStandardInput NOTIFY standardInputChanged)
    Q_PROPERTY(QString standardOutput READ standardOutput NOTIFY standardOutputChanged)
    Q_PROPERTY(QString standardError READ standardError NOTIFY standardErrorChanged)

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

    explicit SynchronousProcess(QObject *parent = nullptr);
    ~SynchronousProcess() override;

    ProcessState state() const;
    ProcessError error() const;
    qint64 processId() const;
    int exitCode() const;
    ExitStatus exitStatus() const;
    QString program() const;
    void setProgram(const QString &program);
    QStringList arguments() const;
    void setArguments(const QStringList &arguments);
    QString workingDirectory() const;
    void setWorkingDirectory(const QString &workingDirectory);
    int timeout() const { return m_timeout; }
    void setTimeout(int timeout) { m_timeout = timeout; }
    QString standardInput() const { return m_standardInput; }
    void setStandardInput(const QString &standardInput);
    QString standardOutput() const { return m_standardOutput; }
    QString standardError() const { return m_standardError; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void start(const QString &command);
    Q_INVOKABLE void start(const QString &command, const QStringList &arguments);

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
    void standardInputChanged();
    void standardOutputChanged();
    void standardErrorChanged();

private:
    void clearRun();
    void sync();

    QProcess *m_process = nullptr;
    int m_timeout = 30000;
    QString m_standardInput;
    QString m_standardOutput;
    QString m_standardError;
    // The program outran the time-out and was ended: the error reads Timedout, not Crashed.
    bool m_timedOut = false;
    bool m_endingProgram = false;
};
