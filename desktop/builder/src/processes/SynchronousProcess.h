#pragma once

#include "ProcessObject.h"

// The QML type "SynchronousProcess": runs a program to its end, or until the time-out, while the
// caller waits, and keeps its output as text.
class SynchronousProcess : public ProcessObject
{
    Q_OBJECT

    // Milliseconds for the start and again for the finish; -1 waits without limit.
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout)
    Q_PROPERTY(QString standardInput READ standardInput WRITE setStandardInput NOTIFY standardInputChanged)
    Q_PROPERTY(QString standardOutput READ standardOutput NOTIFY standardOutputChanged)
    Q_PROPERTY(QString standardError READ standardError NOTIFY standardErrorChanged)

public:
    explicit SynchronousProcess(QObject *parent = nullptr);
    ~SynchronousProcess() override;

    // Timedout once the program outran the time-out and was ended.
    ProcessError error() const override;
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
    void standardInputChanged();
    void standardOutputChanged();
    void standardErrorChanged();

private:
    void clearRun();
    void sync();

    int m_timeout = 30000;
    QString m_standardInput;
    QString m_standardOutput;
    QString m_standardError;
    // The program outran the time-out and was ended: the error reads Timedout, not Crashed.
    bool m_timedOut = false;
    bool m_endingProgram = false;
};
