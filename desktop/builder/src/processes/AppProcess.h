#pragma once

#include "ProcessObject.h"

#include <QTextDecoder>

#include <memory>

class QDetachableProcess;

// The QML type "Process": a program that runs beside the tool, with its output delivered as text.
class AppProcess : public ProcessObject
{
    Q_OBJECT

public:
    explicit AppProcess(QObject *parent = nullptr);
    ~AppProcess() override;

    // After detach(), the id of the program handed on, until the next start.
    qint64 processId() const override;

    Q_INVOKABLE void start();
    Q_INVOKABLE void start(const QString &command);
    Q_INVOKABLE void start(const QString &command, const QStringList &arguments);
    // Lets the program outlive this object: true once it has started (waits up to 30 s for that).
    Q_INVOKABLE bool detach();

signals:
    void standardError(const QString &error);
    void standardOutput(const QString &output);

private:
    QDetachableProcess *newProcess();
    void resetDecoders();
    void emitStandardOutput(const QByteArray &bytes);
    void emitStandardError(const QByteArray &bytes);

    // One decoder per channel, so a character split between two reads stays whole.
    std::unique_ptr<QTextDecoder> m_outputDecoder;
    std::unique_ptr<QTextDecoder> m_errorDecoder;
    bool m_startAnnounced = false;
    // The id of the last program handed on by detach(), read until the next start.
    qint64 m_detachedProcessId = 0;
};
