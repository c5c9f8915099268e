/*
 * Declares a file object whose properties read straight from a QFile and whose invokable methods
 * drive it. Several properties share one notify signal, so a method has to emit the signal of each
 * group it affects, not just that of the value it sets. Only the text encoding and the read-only
 * mark are kept beside the device.
 */
#pragma once

#include "CorvalaObject.h"

#include <QFile>
#include <QJSValue>
#include <QUrl>
#include <QVariant>

// An open-able file for QML: lines, bytes and script values in a chosen text encoding.
class File : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY pathChanged)
    Q_PROPERTY(int openMode READ openMode NOTIFY openModeChanged)
    Q_PROPERTY(bool isReadable READ isReadable NOTIFY openModeChanged)
    Q_PROPERTY(bool isWritable READ isWritable NOTIFY openModeChanged)
    // End-of-line translation; the device accepts it only while open.
    Q_PROPERTY(bool textMode READ textMode WRITE setTextMode NOTIFY openModeChanged)
    // A StringUtility::TextEncoding value, UTF-8 by default.
    Q_PROPERTY(int textEncoding READ textEncoding WRITE setTextEncoding NOTIFY textEncodingChanged)
    Q_PROPERTY(int error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorChanged)
    Q_PROPERTY(qint64 position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY positionChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY pathChanged)

public:
    // The numbers are those of Qt, so open() and openMode() can cast between the two. Values
    // combine as bits: OpenModeReadOnly | OpenModeText is 1 | 16 = 17, which has no name here and
    // is why the property is an int.
    enum OpenMode {
        NotOpen = QIODevice::NotOpen,
        OpenModeReadOnly = QIODevice::ReadOnly,
        OpenModeWriteOnly = QIODevice::WriteOnly,
        OpenModeReadWrite = QIODevice::ReadWrite,
        OpenModeAppend = QIODevice::Append,
        OpenModeTruncate = QIODevice::Truncate,
        OpenModeText = QIODevice::Text,
        OpenModeUnbuffered = QIODevice::Unbuffered
    };
    Q_ENUM(OpenMode)

    enum Error {
        // Also Qt's own numbers, so error() needs no translation table.
        NoError = QFileDevice::NoError,
        ErrorRead = QFileDevice::ReadError,
        ErrorWrite = QFileDevice::WriteError,
        ErrorFatal = QFileDevice::FatalError,
        ErrorResource = QFileDevice::ResourceError,
        ErrorOpen = QFileDevice::OpenError,
        ErrorAbort = QFileDevice::AbortError,
        ErrorTimeOut = QFileDevice::TimeOutError,
        ErrorUnspecified = QFileDevice::UnspecifiedError,
        ErrorRemove = QFileDevice::RemoveError,
        ErrorRename = QFileDevice::RenameError,
        ErrorPosition = QFileDevice::PositionError,
        ErrorResize = QFileDevice::ResizeError,
        ErrorPermissions = QFileDevice::PermissionsError,
        ErrorCopy = QFileDevice::CopyError
    };
    Q_ENUM(Error)

    explicit File(QObject *parent = nullptr);
    explicit File(const QString &path, QObject *parent = nullptr);
    explicit File(const QUrl &url, QObject *parent = nullptr);
    ~File() override;

    QString path() const;
    void setPath(const QString &path);
    QUrl url() const;
    void setUrl(const QUrl &url);
    int openMode() const;
    bool isReadable() const;
    bool isWritable() const;
    bool textMode() const;
    void setTextMode(bool textMode);
    int textEncoding() const { return m_textEncoding; }
    void setTextEncoding(int textEncoding);
    int error() const;
    QString errorString() const;
    qint64 position() const;
    void setPosition(qint64 position);
    bool atEnd() const;
    // Asks the file system on each call, but bindings look again only on pathChanged; a file
    // created or deleted elsewhere is not announced.
    bool exists() const;

    // Set by a read-only folder for the files it hands out: opening for writing is then refused.
    bool isReadOnly() const { return m_readOnly; }
    // Looked at in open() only, so a file that is already open keeps its mode.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    Q_INVOKABLE bool open(int openMode = OpenModeReadOnly | OpenModeText);
    Q_INVOKABLE void close();
    Q_INVOKABLE bool flush();
    Q_INVOKABLE bool reset();
    Q_INVOKABLE QString readLine();
    Q_INVOKABLE void writeLine(const QString &text);
    Q_INVOKABLE QVariant read(qint64 length);
    Q_INVOKABLE QVariant readAll();
    Q_INVOKABLE void write(const QJSValue &data);

signals:
    void pathChanged();
    void openModeChanged();
    // Emitted when opening, seeking, flushing, resetting or writing fails. The reading methods do
    // not emit it.
    void errorChanged();
    void positionChanged();
    void textEncodingChanged();

protected slots:
    void onBytesWritten(qint64 bytes);

private:
    // Every constructor has to call this, or position and atEnd go stale after opening and
    // closing.
    void initialize();
    // Expects a resolved path and does not test whether the file is open; both setters do that
    // first.
    void setFileName(const QString &fileName);
    qint64 writeBytes(const QByteArray &bytes);

    QFile m_file;
    int m_textEncoding = 0;
    bool m_readOnly = false;
};
