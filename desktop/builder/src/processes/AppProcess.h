#pragma once

#include "CorvalaObject.h"

#include <QProcess>
#include <QStringList>
#include <QTextDecoder>

#include <memory>

class QDetachableProcess;

// The QML type "Process": a program that runs beside the tool, with its output delivered as text.
class AppProcess : public CorvalaObject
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

    explicit AppProcess(QObject *parent = nullptr);
    ~AppProcess() override;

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

    Q_INVOKABLE void start();
    Q_INVOKABLE void start(const QString &command);
    Q_INVOKABLE void start(const QString &command, const QStringList &arguments);
    // Lets the program outlive this object: true once it has started (waits up to 30 s for that).
    Q_INVOKABLE bool detach();

signals:
    void started();
    void finished();
    void standardError(const QString &error);
    void standardOutput(const QString &output);

    void stateChanged();
    void errorChanged();
    void processIdChanged();
    void exitCodeChanged();
    void exitStatusChanged();
    void programChanged();
    void argumentsChanged();
    void workingDirectoryChanged();

private:
    QDetachableProcess *newProcess();
    void resetDecoders();
    void emitStandardOutput(const QByteArray &bytes);
    void emitStandardError(const QByteArray &bytes);

    QDetachableProcess *m_process = nullptr;
    // One decoder per channel, so a character split between two reads stays whole.
    std::unique_ptr<QTextDecoder> m_outputDecoder;
    std::unique_ptr<QTextDecoder> m_errorDecoder;
    // The id of the last program handed on by detach(), read until the next start.
    qint64 m_detachedProcessId = 0;
};
