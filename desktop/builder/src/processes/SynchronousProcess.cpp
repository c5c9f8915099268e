#include "SynchronousProcess.h"

#include "PallforgeLogging.h"

namespace {

// How long the end of a killed program is waited for.
constexpr int kReapTimeout = 30000;

} // namespace

SynchronousProcess::SynchronousProcess(QObject *parent)
    : CorvalaObject(parent)
    , m_process(new QProcess(this))
{
    connect(m_process, &QProcess::stateChanged, this, &SynchronousProcess::stateChanged);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (m_endingProgram)
            return;
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << error;
        emit errorChanged();
    });
    connect(m_process, &QProcess::started, this, [this] {
        emit started();
        emit processIdChanged();
    });
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this] {
        emit finished();
        emit exitCodeChanged();
        emit exitStatusChanged();
    });
}

SynchronousProcess::~SynchronousProcess()
{
    m_process->disconnect(this);
    delete m_process;
}

SynchronousProcess::ProcessState SynchronousProcess::state() const
{
    return static_cast<ProcessState>(m_process->state());
}

SynchronousProcess::ProcessError SynchronousProcess::error() const
{
    return m_timedOut ? Timedout : static_cast<ProcessError>(m_process->error());
}

qint64 SynchronousProcess::processId() const
{
    return m_process->processId();
}

int SynchronousProcess::exitCode() const
{
    return m_process->exitCode();
}

SynchronousProcess::ExitStatus SynchronousProcess::exitStatus() const
{
    return static_cast<ExitStatus>(m_process->exitStatus());
}

QString SynchronousProcess::program() const
{
    return m_process->program();
}

void SynchronousProcess::setProgram(const QString &program)
{
    if (m_process->program() == program)
        return;
    m_process->setProgram(program);
    emit programChanged();
}

QStringList SynchronousProcess::arguments() const
{
    return m_process->arguments();
}

void SynchronousProcess::setArguments(const QStringList &arguments)
{
    if (m_process->arguments() == arguments)
        return;
    m_process->setArguments(arguments);
    emit argumentsChanged();
}

QString SynchronousProcess::workingDirectory() const
{
    return m_process->workingDirectory();
}

void SynchronousProcess::setWorkingDirectory(const QString &workingDirectory)
{
    if (m_process->workingDirectory() == workingDirectory)
        return;
    m_process->setWorkingDirectory(workingDirectory);
    emit workingDirectoryChanged();
}

void SynchronousProcess::setStandardInput(const QString &standardInput)
{
    if (m_standardInput == standardInput)
        return;
    m_standardInput = standardInput;
    emit standardInputChanged();
}

void SynchronousProcess::clearRun()
{
    m_standardOutput.clear();
    m_standardError.clear();
    m_timedOut = false;
}

void SynchronousProcess::start()
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << m_process->program() << m_process->arguments();
    clearRun();
    m_process->start(QIODevice::ReadWrite);
    sync();
}

void SynchronousProcess::start(const QString &command)
{
    start(command, QStringList());
}

void SynchronousProcess::start(const QString &command, const QStringList &arguments)
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << command << arguments;
    clearRun();
    // The program as given, never split at blanks.
    m_process->start(command, arguments, QIODevice::ReadWrite);
    emit programChanged();
    emit argumentsChanged();
    emit workingDirectoryChanged();
    sync();
}

void SynchronousProcess::sync()
{
    if (!m_process->waitForStarted(m_timeout)) {
        qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "waitForStarted error";
        return;
    }

    if (!m_standardInput.isEmpty())
        m_process->write(m_standardInput.toUtf8());
    // Always, so a program that reads its input to the end sees that end.
    m_process->closeWriteChannel();

    if (m_process->waitForFinished(m_timeout)) {
        m_standardOutput = QString::fromUtf8(m_process->readAllStandardOutput());
        m_standardError = QString::fromUtf8(m_process->readAllStandardError());
        emit standardOutputChanged();
        emit standardErrorChanged();
        return;
    }

    qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "waitForFinished error";
    if (m_process->state() == QProcess::NotRunning)
        return;
    // A program left running would hold on to the pipes of an object that has given up on it.
    m_timedOut = true;
    m_endingProgram = true;
    m_process->kill();
    m_process->waitForFinished(kReapTimeout);
    m_endingProgram = false;
    m_process->readAllStandardOutput();
    m_process->readAllStandardError();
    emit errorChanged();
}
