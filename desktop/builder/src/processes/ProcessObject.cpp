/*
 * Forwards the properties to the QProcess in m_process and keeps no copies, so the values always
 * come from that process. The pointer is null until a derived type calls setProcess(), and the
 * accessors do not check it; derived constructors therefore set it first. Derived types also
 * connect the signals for state, error and exit.
 */
#include "ProcessObject.h"

ProcessObject::ProcessObject(QObject *parent)
    : CorvalaObject(parent)
{ }

ProcessObject::~ProcessObject() = default;

void ProcessObject::deleteProcess()
{
    // Deleting a running QProcess kills it and can emit signals, which must not reach a
    // half-destroyed object.
    m_process->disconnect(this);
    delete m_process;
    m_process = nullptr;
}

void ProcessObject::startCommand(const QString &command, const QStringList &arguments)
{
    // start() replaces the program and arguments without passing through the setters, so the
    // change signals are sent here, even if the values are the same.
    m_process->start(command, arguments, QIODevice::ReadWrite);
    emit programChanged();
    emit argumentsChanged();
    emit workingDirectoryChanged();
}

ProcessObject::ProcessState ProcessObject::state() const
{
    // The cast holds because the enum values are defined from QProcess's own.
    return static_cast<ProcessState>(m_process->state());
}

ProcessObject::ProcessError ProcessObject::error() const
{
    return static_cast<ProcessError>(m_process->error());
}

qint64 ProcessObject::processId() const
{
    return m_process->processId();
}

int ProcessObject::exitCode() const
{
    return m_process->exitCode();
}

ProcessObject::ExitStatus ProcessObject::exitStatus() const
{
    return static_cast<ExitStatus>(m_process->exitStatus());
}

QString ProcessObject::program() const
{
    return m_process->program();
}

void ProcessObject::setProgram(const QString &program)
{
    // An unchanged value sends no signal, so bindings are not evaluated again for nothing.
    if (m_process->program() == program)
        return;
    m_process->setProgram(program);
    emit programChanged();
}

QStringList ProcessObject::arguments() const
{
    return m_process->arguments();
}

void ProcessObject::setArguments(const QStringList &arguments)
{
    if (m_process->arguments() == arguments)
        return;
    m_process->setArguments(arguments);
    emit argumentsChanged();
}

QString ProcessObject::workingDirectory() const
{
    return m_process->workingDirectory();
}

void ProcessObject::setWorkingDirectory(const QString &workingDirectory)
{
    if (m_process->workingDirectory() == workingDirectory)
        return;
    m_process->setWorkingDirectory(workingDirectory);
    emit workingDirectoryChanged();
}
