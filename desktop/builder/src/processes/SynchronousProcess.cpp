/*
 * Runs a program while the caller is blocked and keeps its output for reading afterwards. Each
 * start() clears the previous results, launches the program and enters sync(), which waits for the
 * start, sends the input, and waits for the end. The QProcess signals are passed on during those
 * waits, so finished() comes before the output is stored; standardOutputChanged() and
 * standardErrorChanged() tell when it is there.
 */
#include "SynchronousProcess.h"

#include "PallforgeLogging.h"

namespace {

// How long the end of a killed program is waited for.
constexpr int kReapTimeout = 30000;

} // namespace

SynchronousProcess::SynchronousProcess(QObject *parent)
    : ProcessObject(parent)
{
    auto *child = new QProcess(this);
    setProcess(child);
    connect(child, &QProcess::stateChanged, this, &SynchronousProcess::stateChanged);
    connect(child, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // The kill in sync() makes QProcess report a crash; sync() sends its own errorChanged()
        // for that case.
        if (m_endingProgram)
            return;
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << error;
        emit errorChanged();
    });
    connect(child, &QProcess::started, this, [this] {
        emit started();
        emit processIdChanged();
    });
    connect(child, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this] {
        emit finished();
        emit exitCodeChanged();
        emit exitStatusChanged();
    });
}

SynchronousProcess::~SynchronousProcess()
{
    deleteProcess();
}

SynchronousProcess::ProcessError SynchronousProcess::error() const
{
    return m_timedOut ? Timedout : ProcessObject::error();
}

void SynchronousProcess::setStandardInput(const QString &standardInput)
{
    if (m_standardInput == standardInput)
        return;
    m_standardInput = standardInput;
    emit standardInputChanged();
}

// Runs before each launch, so a program that fails to start does not leave the text of an earlier
// run.
void SynchronousProcess::clearRun()
{
    m_standardOutput.clear();
    m_standardError.clear();
    m_timedOut = false;
}

void SynchronousProcess::start()
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << process()->program() << process()->arguments();
    clearRun();
    process()->start(QIODevice::ReadWrite);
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
    startCommand(command, arguments);
    sync();
}

// The time-out counts for each wait separately: with the default of 30000 ms the call can block 30
// s for the start, 30 s for the finish and up to 30 s more for the killed program.
void SynchronousProcess::sync()
{
    if (!process()->waitForStarted(m_timeout)) {
        qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "waitForStarted error";
        return;
    }

    if (!m_standardInput.isEmpty())
        process()->write(m_standardInput.toUtf8());
    // Always, so a program that reads its input to the end sees that end.
    process()->closeWriteChannel();

    if (process()->waitForFinished(m_timeout)) {
        // Decoded in one piece after the end, so no character can be split between reads.
        m_standardOutput = QString::fromUtf8(process()->readAllStandardOutput());
        m_standardError = QString::fromUtf8(process()->readAllStandardError());
        emit standardOutputChanged();
        emit standardErrorChanged();
        return;
    }

    qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "waitForFinished error";
    // The wait also returns false when no program is running any more, which is not a time-out.
    if (process()->state() == QProcess::NotRunning)
        return;
    // A program left running would hold on to the pipes of an object that has given up on it.
    m_timedOut = true;
    // Both flags are set before kill(), so handlers called during the next wait already see
    // Timedout.
    m_endingProgram = true;
    process()->kill();
    process()->waitForFinished(kReapTimeout);
    m_endingProgram = false;
    // Partial output is discarded, and standardOutput and standardError stay empty after a
    // time-out.
    process()->readAllStandardOutput();
    process()->readAllStandardError();
    emit errorChanged();
}
