/*
 * Runs a program in the background and passes its output on as decoded text while it arrives.
 * newProcess() makes a child process and wires its signals to this object; the start() overloads
 * reset what is left of an earlier run and launch it. detach() gives the running process to
 * DetachedProcessKeeper and puts a fresh, idle one with the same settings in its place, so the
 * object stays usable.
 */
#include "AppProcess.h"

#include "DetachedProcessKeeper.h"
#include "PallforgeLogging.h"
#include "QDetachableProcess.h"

#include <QTextCodec>

namespace {

constexpr int kDetachStartTimeout = 30000;

// 106 is the registered MIB number of UTF-8. The decoder keeps state between calls, so it belongs
// to one stream.
std::unique_ptr<QTextDecoder> utf8Decoder()
{
    return std::unique_ptr<QTextDecoder>(QTextCodec::codecForMib(106)->makeDecoder());
}

} // namespace

AppProcess::AppProcess(QObject *parent)
    : ProcessObject(parent)
{
    setProcess(newProcess());
    resetDecoders();
}

AppProcess::~AppProcess()
{
    deleteProcess();
}

// The handlers reach the child through process(), so the caller has to pass the result to
// setProcess() before it can emit anything.
QDetachableProcess *AppProcess::newProcess()
{
    auto *child = new QDetachableProcess(this);
    connect(child, &QProcess::stateChanged, this, &AppProcess::stateChanged);
    connect(child, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << error;
        emit errorChanged();
    });
    // A busy machine can deliver the child's first output before QProcess reports the start; listeners
    // are told of the start first all the same, and once.
    m_startAnnounced = false;
    auto announce = [this] {
        if (m_startAnnounced)
            return;
        m_startAnnounced = true;
        qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << process()->program() << process()->arguments();
        emit started();
        emit processIdChanged();
    };
    connect(child, &QProcess::started, this, announce);
    connect(child, &QProcess::readyReadStandardOutput, this, [this, announce] {
        announce();
        emitStandardOutput(process()->readAllStandardOutput());
    });
    connect(child, &QProcess::readyReadStandardError, this, [this, announce] {
        announce();
        emitStandardError(process()->readAllStandardError());
    });
    connect(child, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this, announce] {
        announce();
        // What is still buffered goes out before finished(), so a listener has the whole output by
        // then.
        emitStandardOutput(process()->readAllStandardOutput());
        emitStandardError(process()->readAllStandardError());
        emit finished();
        emit exitCodeChanged();
        emit exitStatusChanged();
    });
    return child;
}

void AppProcess::resetDecoders()
{
    // New decoders forget an incomplete character that the previous run may have left behind.
    m_outputDecoder = utf8Decoder();
    m_errorDecoder = utf8Decoder();
}

void AppProcess::emitStandardOutput(const QByteArray &bytes)
{
    // Bytes of an unfinished character are held back: if a read ends after C3 of "é" (C3 A9), the
    // letter comes with the next read. The text can therefore be empty although bytes arrived.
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

qint64 AppProcess::processId() const
{
    // QProcess reports 0 while nothing runs, and then the detached id, if there is one, is given
    // instead.
    const qint64 id = process()->processId();
    return id ? id : m_detachedProcessId;
}

void AppProcess::start()
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << process()->program() << process()->arguments();
    m_detachedProcessId = 0;
    resetDecoders();
    process()->start(QIODevice::ReadWrite);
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
    startCommand(command, arguments);
}

bool AppProcess::detach()
{
    // Every process of this object is one newProcess() made.
    auto *running = static_cast<QDetachableProcess *>(process());
    if (!running->waitForStarted(kDetachStartTimeout))
        return false;

    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << running->processId();
    // From here on this object hears nothing more from the program, neither its output nor its
    // end.
    running->disconnect(this);
    QDetachableProcess *next = newProcess();
    setProcess(next);
    next->setProgram(running->program());
    next->setArguments(running->arguments());
    next->setWorkingDirectory(running->workingDirectory());
    m_detachedProcessId = running->processId();
    // Has to come after the last use of running, since keep() may delete it at once.
    DetachedProcessKeeper::keep(running);
    // The current process is now an idle one, and the disconnected one can no longer announce that
    // change.
    emit stateChanged();
    return true;
}
