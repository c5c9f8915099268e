/*
 * Wraps a single QByteArray as a QML object so that scripts can resize it, read and write numbers
 * at byte offsets, and view it as text. byteArray(), size() and data() all read the same m_bytes,
 * so there is no second copy to keep in step. Bindings follow two signals for the content:
 * sizeChanged covers size, isEmpty and isNull, while dataChanged covers data and base64.
 */
#pragma once

#include "StringUtility.h"

#include <QByteArray>
#include <QJSValue>
#include <QObject>
#include <QSysInfo>
#include <QVariant>

// A byte buffer for QML scripts: typed reads and writes at byte offsets, base64 and text views.
class BinaryData : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool isNull READ isNull NOTIFY sizeChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY sizeChanged)
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QVariant data READ data WRITE setData NOTIFY dataChanged)
    // Used for text written through `data` and by setStringData() with TextEncodingUnknown.
    Q_PROPERTY(TextEncoding textEncoding READ textEncoding WRITE setTextEncoding NOTIFY textEncodingChanged)
    Q_PROPERTY(QString base64 READ base64 WRITE setBase64 NOTIFY dataChanged)

public:
    // The metatype numbers of the matching C++ types.
    enum Type {
        TypeUInt8 = 37,
        TypeInt8 = 34,
        TypeUInt16 = 36,
        TypeInt16 = 33,
        TypeUInt32 = 3,
        TypeInt32 = 2,
        TypeUInt64 = 5,
        TypeInt64 = 4,
        TypeSingle = 38,
        TypeDouble = 6
    };
    Q_ENUM(Type)

    enum ByteOrder {
        BigEndian = QSysInfo::BigEndian,
        LittleEndian = QSysInfo::LittleEndian,
        // Equal to one of the two values above, so a switch cannot list all three: two case labels
        // would collide.
        PlatformByteOrder = QSysInfo::ByteOrder
    };
    Q_ENUM(ByteOrder)

    enum TextEncoding {
        // The numbers come from StringUtility, so a cast between the two enums keeps its meaning.
        TextEncodingUnknown = StringUtility::TextEncodingUnknown,
        TextEncodingUtf8 = StringUtility::TextEncodingUtf8,
        TextEncodingLatin1 = StringUtility::TextEncodingLatin1,
        TextEncodingLocal8Bit = StringUtility::TextEncodingLocal8Bit,
        TextEncodingUtf16 = StringUtility::TextEncodingUtf16
    };
    Q_ENUM(TextEncoding)

    explicit BinaryData(QObject *parent = nullptr);
    explicit BinaryData(const QByteArray &bytes, QObject *parent = nullptr);

    // New objects owned by the script engine.
    static BinaryData *fromByteArray(const QByteArray &bytes, QObject *parent = nullptr);
    static BinaryData *fromValue(const QJSValue &value, QObject *parent = nullptr);

    // A reference to the live buffer, not a snapshot: it follows later writes and ends with this
    // object. Copy the QByteArray to keep the bytes.
    const QByteArray &byteArray() const { return m_bytes; }

    // Null is stricter than empty: a default QByteArray is both, while one built from "" is empty
    // but not null.
    bool isNull() const { return m_bytes.isNull(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }

    int size() const { return m_bytes.size(); }
    void setSize(int size);

    QVariant data() const { return m_bytes; }
    void setData(const QVariant &data);

    TextEncoding textEncoding() const { return m_textEncoding; }
    void setTextEncoding(TextEncoding textEncoding);

    QString base64() const;
    void setBase64(const QString &base64);

    Q_INVOKABLE void clear();
    // The default order is little-endian on every platform, not PlatformByteOrder, so scripts that
    // leave it out don't depend on the machine.
    Q_INVOKABLE QJSValue dataAt(int offset, int type = TypeUInt8, int byteOrder = LittleEndian) const;
    Q_INVOKABLE int setDataAt(
        int index, const QJSValue &value, int type = TypeUInt8, int byteOrder = LittleEndian);
    Q_INVOKABLE void fill(int byteValue, int size = -1);
    Q_INVOKABLE QString stringData(int encoding = TextEncodingUtf8) const;
    Q_INVOKABLE void setStringData(const QString &string, int encoding = TextEncodingUtf8);

    // Width in bytes of a Type, 0 for any other number.
    static int typeWidth(int type);

signals:
    void sizeChanged();
    void dataChanged();
    void textEncodingChanged();

private:
    void replaceBytes(const QByteArray &bytes);
    void growTo(int size);

    QByteArray m_bytes;
    TextEncoding m_textEncoding = TextEncodingUtf8;
};
