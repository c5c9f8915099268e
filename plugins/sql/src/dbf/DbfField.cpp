/*
 * Turns one 32-byte column descriptor into a name, a type letter and two sizes, maps the letter to
 * a field class, and maps that class to the Qt type its values have. The members are set only
 * after the descriptor has passed its checks, so a failed read leaves the object as it was.
 */
#include "DbfField.h"

#include "BinaryFile.h"

#include <QTextCodec>

bool DbfField::read(BinaryFile &file, QTextCodec *codec)
{
    return read(file.read(32), codec);
}

bool DbfField::read(const QByteArray &descriptor, QTextCodec *codec)
{
    if (descriptor.isEmpty() || descriptor.at(0) == '\x0D' || descriptor.size() < 32)
        return false;
    // Byte 10 is the name's terminator whatever it holds: at most 10 characters.
    const int nameLength = int(qstrnlen(descriptor.constData(), 10));
    m_Name = (codec ? codec->toUnicode(descriptor.constData(), nameLength)
                    : QString::fromLocal8Bit(descriptor.constData(), nameLength))
                 .trimmed();
    m_Type = descriptor.at(11);
    m_FieldType = classify(m_Type);
    // The cast keeps a length above 127 positive where char is signed: byte 0xC8 is 200, not -56.
    m_Length = quint8(descriptor.at(16));
    m_Decimals = quint8(descriptor.at(17));
    return true;
}

DbfField::FieldType DbfField::classify(char type)
{
    switch (type) {
    case 'B':
    case 'F':
    case 'I':
    case 'N':
    case 'Y':
        return FieldNumeric;
    case 'L':
        return FieldLogical;
    case 'D':
        return FieldDate;
    default:
        return FieldCharacter;
    }
}

QVariant::Type DbfField::type() const
{
    switch (m_FieldType) {
    case FieldCharacter:
        return QVariant::String;
    case FieldDate:
        return QVariant::Date;
    case FieldLogical:
        return QVariant::Bool;
    case FieldNumeric:
        // Length 10 without decimals gives LongLong; length 11, or any decimals, gives Double.
        return isReal() ? QVariant::Double : QVariant::LongLong;
    case FieldNull:
        break;
    }
    return QVariant::Invalid;
}

QString DbfField::typeName() const
{
    const QVariant::Type t = type();
    return t == QVariant::Invalid ? QString() : QString::fromLatin1(QMetaType::typeName(t));
}

QString DbfField::toString() const
{
    return QStringLiteral("%1 [%2 %3 %4]").arg(m_Name).arg(int(m_FieldType)).arg(m_Length).arg(m_Decimals);
}
