#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

class BinaryFile;
class QTextCodec;

// One column of a dBASE file, from its 32-byte descriptor.
class DbfField
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER m_Name)
    Q_PROPERTY(int length READ length)
    Q_PROPERTY(int precision READ precision)
    Q_PROPERTY(int type READ typeId)
    Q_PROPERTY(QString typeName READ typeName)
    Q_PROPERTY(FieldType fieldType MEMBER m_FieldType)

public:
    enum FieldType {
        FieldNull = 0,
        FieldCharacter = 'C',
        FieldNumeric = 'N',
        FieldLogical = 'L',
        FieldDate = 'D'
    };
    Q_ENUM(FieldType)

    // Reads the descriptor at the file's position; false at the terminator or when the 32 bytes are not
    // all there. The name is decoded with codec (the local 8-bit codec when null).
    bool read(BinaryFile &file, QTextCodec *codec = nullptr);
    // The same from the descriptor's bytes.
    bool read(const QByteArray &descriptor, QTextCodec *codec = nullptr);

    int length() const { return m_Length; }
    int precision() const { return m_Decimals; }
    // Numbers with decimals or wider than 10 digits are reals; the others 64-bit integers.
    bool isReal() const { return m_Decimals != 0 || m_Length > 10; }
    QVariant::Type type() const;
    int typeId() const { return int(type()); }
    QString typeName() const;
    Q_INVOKABLE QString toString() const;

    static FieldType classify(char type);

    QString m_Name;
    char m_Type = 0;
    FieldType m_FieldType = FieldNull;
    quint8 m_Length = 0;
    quint8 m_Decimals = 0;
    qint32 m_Offset = 0;
};

Q_DECLARE_METATYPE(DbfField)
