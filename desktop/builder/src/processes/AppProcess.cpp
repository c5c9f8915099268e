#include "AppProcess.h"

#include "DetachedProcessKeeper.h"
#include "PallforgeLogging.h"
#include "QDetachableProcess.h"

#include <QTextCodec>

namespace {

constexpr int kDetachStartTimeout = 30000;

std::unique_ptr<QTextDecoder> utf8Decoder()
{
    return std::unique_ptr<QTextDecoder>(QTextCodec::codecForMib(106)->makeDecoder());
}

} // namespace

AppProcess::AppProcess(QObject *parent)
    : CorvalaObject(parent)
    , m_process(newProcess())
{
    resetDecoders();
}

AppProcess::~AppProcess()
{
    // Deleted while this object is still whole and without signals to it: a running program ends here.
    m_process->disconnect(this);
    delete m_process;
}

QDetachableProcess *AppProcess::newProcess()
{
    auto process = new QDetachableProcess(this);
    connect(process, &QProcess::stateChanged, this, &AppProcess::stateChanged);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << error;
        emit errorChanged();
    });
    connect(process, &QProcess::started, this, [this] {
        qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << m_process->program() << m_process->arguments();
        emit started();
        emit processIdChanged();
    });
    connect(process, &QProcess::readyReadStandardOutput, this,
        [this] { emitStandardOutput(m_process->readAllStandardOutput()); });
    connect(process, &QProcess::readyReadStandardError, this,
        [this] { emitStandardError(m_process->readAllStandardError()); });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this] {
        emitStandardOutput(m_process->readAllStandardOutput());
        emitStandardError(m_process->readAllStandardError());
        emit finished();
        emit exitCodeChanged();
        emit exitStatusChanged();
    });
    return process;
}

void AppProcess::resetDecoders()
{
    m_outputDecoder = utf8Decoder();
    m_errorDecoder = utf8Decoder();
}

void AppProcess::emitStandardOutput(const QByteArray &bytes)
{
    const QString text = m_outputDecoder->toUnicode(bytes);
    if (!text.isEmpty())
        emit standardOutput(text);
}

void AppProcess::emitStandardError(const QByteArray &bytes)
{
    const QString text = m_errorDecoder->toUnicode(bytes);
    if (!text.isEmpty())
        emit standardError(text);
}

AppProcess::ProcessState AppProcess::state() const
{
    return static_cast<ProcessState>(m_process->state());
}

AppProcess::ProcessError AppProcess::error() const
{
    return static_cast<ProcessError>(m_process->error());
}

qint64 AppProcess::processId() const
{
    const qint64 id = m_process->processId();
    return id ? id : m_detachedProcessId;
}

int AppProcess::exitCode() const
{
    return m_process->exitCode();
}

AppProcess::ExitStatus AppProcess::exitStatus() const
{
    return static_cast<ExitStatus>(m_process->exitStatus());
}

QString AppProcess::program() const
{
    return m_process->program();
}

void AppProcess::setProgram(const QString &program)
{
    if (m_process->program() == program)
        return;
    m_process->setProgram(program);
    emit programChanged();
}

QStringList AppProcess::arguments() const
{
    return m_process->arguments();
}

void AppProcess::setArguments(const QStringList &arguments)
{
    if (m_process->arguments() == arguments)
        return;
    m_process->setArguments(arguments);
    emit argumentsChanged();
}

QString AppProcess::workingDirectory() const
{
    return m_process->workingDirectory();
}

void AppProcess::setWorkingDirectory(const QString &workingDirectory)
{
    if (m_process->workingDirectory() == workingDirectory)
        return;
    m_process->setWorkingDirectory(workingDirectory);
    emit workingDirectoryChanged();
}

void AppProcess::start()
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << m_process->program() << m_process->arguments();
    m_detachedProcessId = 0;
    resetDecoders();
    m_process->start(QIODevice::ReadWrite);
}

void AppProcess::start(const QString &command)
{
    start(command, QStringList());
}

void AppProcess::start(const QString &command, const QStringList &arguments)
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << command << arguments;
    m_detachedProcessId = 0;
    resetDecoders();
    // The program as given, never split at blanks.
    m_process->start(command, arguments, QIODevice::ReadWrite);
    emit programChanged();
    emit argumentsChanged();
    emit workingDirectoryChanged();
}

bool AppProcess::detach()
{
    if (!m_process->waitForStarted(kDetachStartTimeout))
        return false;

    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << m_process->processId();
    QDetachableProcess *running = m_process;
    running->disconnect(this);
    m_process = newProcess();
    m_process->setProgram(running->program());
    m_process->setArguments(running->arguments());
    m_process->setWorkingDirectory(running->workingDirectory());
    m_detachedProcessId = running->processId();
    DetachedProcessKeeper::keep(running);
    emit stateChanged();
    return true;
}
