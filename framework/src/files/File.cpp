/*
 * Wraps a QFile for scripts and turns its results into property signals. The name can change only
 * while the file is closed; open() then makes reading and writing possible, and close() ends it.
 * Lines and script values pass through StringUtility in the chosen encoding, while read() and
 * readAll() hand out the bytes as they come. Mode, position and error are asked of the device each
 * time, so the methods here must emit the signals that tell bindings to look again.
 */
#include "File.h"

#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"
#include "StringUtility.h"

#include <QQmlInfo>

namespace {

// ReadWrite needs no entry of its own, since it contains the WriteOnly bit: 3 & 2 is not zero.
constexpr int kWriteModes = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Truncate;

} // namespace

File::File(QObject *parent)
    : CorvalaObject(parent)
{
    initialize();
}

File::File(const QString &path, QObject *parent)
    : CorvalaObject(parent)
{
    m_file.setFileName(FileUtility::resolvedPath(path, true));
    initialize();
}

File::File(const QUrl &url, QObject *parent)
    : CorvalaObject(parent)
{
    m_file.setFileName(FileUtility::resolvedPath(url, true));
    initialize();
}

File::~File()
{
    // A file that is still open announces the change of mode even now; a closed one stays silent.
    close();
}

void File::initialize()
{
    connect(&m_file, &QIODevice::bytesWritten, this, &File::onBytesWritten);
    // Opening and closing also move the position, so position and atEnd have to be read again.
    connect(this, &File::openModeChanged, this, &File::positionChanged);
}

QString File::path() const
{
    return m_file.fileName();
}

void File::setPath(const QString &path)
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << path;
    // Tested before the names are compared, so even setting the current path on an open file gives
    // the warning.
    if (m_file.isOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File is open:" << m_file.fileName();
        return;
    }
    setFileName(FileUtility::resolvedPath(path, true));
}

QUrl File::url() const
{
    return FileUtility::pathUrl(m_file.fileName());
}

void File::setUrl(const QUrl &url)
{
    // Setting the same URL again is harmless while the file is open, so it returns before the
    // warning below.
    if (url == this->url())
        return;
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << url;
    if (m_file.isOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File is open:" << m_file.fileName();
        return;
    }
    // Resolved once only: a resolved path is not a template any more.
    setFileName(FileUtility::resolvedPath(url, true));
}

void File::setFileName(const QString &fileName)
{
    if (fileName == m_file.fileName())
        return;
    m_file.setFileName(fileName);
    emit pathChanged();
}

int File::openMode() const
{
    return static_cast<int>(m_file.openMode());
}

bool File::isReadable() const
{
    return m_file.isReadable();
}

bool File::isWritable() const
{
    return m_file.isWritable();
}

bool File::textMode() const
{
    return m_file.isTextModeEnabled();
}

void File::setTextMode(bool textMode)
{
    if (textMode == m_file.isTextModeEnabled())
        return;
    m_file.setTextModeEnabled(textMode);
    // A closed device keeps its old mode, so the signal depends on what the device reports
    // afterwards.
    if (textMode == m_file.isTextModeEnabled())
        emit openModeChanged();
}

void File::setTextEncoding(int textEncoding)
{
    if (textEncoding == m_textEncoding)
        return;
    // Nothing already read or written is converted; the encoding counts from the next readLine(),
    // writeLine() or write().
    m_textEncoding = textEncoding;
    emit textEncodingChanged();
}

int File::error() const
{
    return static_cast<int>(m_file.error());
}

QString File::errorString() const
{
    return m_file.errorString();
}

qint64 File::position() const
{
    return m_file.pos();
}

void File::setPosition(qint64 position)
{
    if (m_file.seek(position))
        emit positionChanged();
    else
        emit errorChanged();
}

bool File::atEnd() const
{
    return m_file.atEnd();
}

bool File::exists() const
{
    return m_file.exists();
}

bool File::open(int openMode)
{
    // Refused before the permission request, so the user is not asked for something that will not
    // happen. The device is untouched, and so errorChanged is not emitted.
    if (m_readOnly && (openMode & kWriteModes)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "This is a read only folder" << m_file.fileName();
        return false;
    }

    if (RunningPlatform::isAndroid()) {
        // Only plain reading needs no more than the read permission; a refusal still lets the open try.
        const bool readOnly = openMode == OpenModeReadOnly;
        const QString &permission
            = readOnly ? PermissionUtility::READ_EXTERNAL_STORAGE : PermissionUtility::WRITE_EXTERNAL_STORAGE;
        // By path, so that a file about to be created is asked for too.
        if (!PermissionUtility::requestPermission(permission, m_file.fileName()))
            qmlWarning(this) << Q_FUNC_INFO
                             << (readOnly ? " PermissionUtility::READ_EXTERNAL_STORAGE"
                                          : " PermissionUtility::WRITE_EXTERNAL_STORAGE")
                             << " false";
    }

    const bool opened = m_file.open(QIODevice::OpenMode(openMode));
    if (opened) {
        // The path is the same, but exists shares this signal and opening for writing may just
        // have created the file.
        emit pathChanged();
        emit openModeChanged();
    } else {
        emit errorChanged();
    }
    return opened;
}

void File::close()
{
    if (!m_file.isOpen())
        return;
    m_file.close();
    emit openModeChanged();
}

bool File::flush()
{
    const bool flushed = m_file.flush();
    if (flushed)
        emit positionChanged();
    else
        emit errorChanged();
    return flushed;
}

bool File::reset()
{
    const bool done = m_file.reset();
    if (done)
        emit positionChanged();
    else
        emit errorChanged();
    return done;
}

QString File::readLine()
{
    if (!m_file.isOpen()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not open";
        return QString();
    }

    QByteArray line;
    if (m_textEncoding == StringUtility::TextEncodingUtf16) {
        // A line feed is a whole 16-bit unit here; reading to the first 0x0a byte would split one.
        char16_t unit = 0;
        // U+010A holds the byte 0x0a without being a line feed, which is why whole units are
        // compared. They are read in the machine's byte order. The loop also ends when fewer than
        // two bytes are left.
        while (m_file.read(reinterpret_cast<char *>(&unit), sizeof unit) == sizeof unit) {
            line.append(reinterpret_cast<const char *>(&unit), sizeof unit);
            if (unit == u'\n')
                break;
        }
    } else {
        line = m_file.readLine();
    }
    emit positionChanged();
    return StringUtility::toString(line, m_textEncoding);
}

void File::writeLine(const QString &text)
{
    // The line feed is added before encoding, so in UTF-16 it becomes a full unit, as readLine()
    // expects.
    writeBytes(StringUtility::toStringData(text + QLatin1Char('\n'), m_textEncoding));
}

QVariant File::read(qint64 length)
{
    const QByteArray bytes = m_file.read(length);
    emit positionChanged();
    return bytes;
}

QVariant File::readAll()
{
    const QByteArray bytes = m_file.readAll();
    emit positionChanged();
    return bytes;
}

void File::write(const QJSValue &data)
{
    const QByteArray bytes = StringUtility::toValueData(data, m_textEncoding);
    // Data without bytes is dropped without a signal, whereas writeLine() with empty text still
    // writes its line feed.
    if (!bytes.isEmpty())
        writeBytes(bytes);
}

qint64 File::writeBytes(const QByteArray &bytes)
{
    // The device answers -1 on failure; a shorter count than asked for is still treated as success
    // here.
    const qint64 written = m_file.write(bytes);
    // A file device does not announce its writes itself.
    if (written >= 0)
        onBytesWritten(written);
    else
        emit errorChanged();
    return written;
}

void File::onBytesWritten(qint64 bytes)
{
    Q_UNUSED(bytes)
    emit positionChanged();
}
