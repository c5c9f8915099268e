/*
 * Converts between variant maps and JSON through QJsonDocument, correcting two things Qt does on
 * the way. When writing, large integers are swapped for unique strings before the document is
 * built and put back as digits in the finished bytes. When reading, the parsed tree is walked once
 * more so that JSON nulls come out either as null values or as invalid ones. Parse failures are
 * logged at debug level and give an empty map, so callers that must tell damage from emptiness ask
 * isDamagedObject.
 */
#include "JsonUtility.h"

#include "FileUtility.h"
#include "FrameworkLogging.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {

// Recurses through convertNullValues. The container taken out of the variant is a copy, so it has
// to be assigned back or the changes inside it would be lost.
void convertNullValue(QVariant &value)
{
    if (!value.isValid()) {
        value = QVariant::fromValue(nullptr);
    } else if (value.canConvert<QVariantList>()) {
        QVariantList list = value.toList();
        JsonUtility::convertNullValues(list);
        value = list;
    } else if (value.canConvert<QVariantMap>()) {
        QVariantMap map = value.toMap();
        JsonUtility::convertNullValues(map);
        value = map;
    }
}

// Without conversion a JSON null reads as undefined in QML, as it always has; Qt 5.15 itself
// already gives a null value, so that is turned back into an invalid one.
void dropNullValue(QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Nullptr:
        value = QVariant();
        break;
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &element : list)
            dropNullValue(element);
        value = list;
        break;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (QVariant &member : map)
            dropNullValue(member);
        value = map;
        break;
    }
    default:
        break;
    }
}

// A cheap test that picks the walk for the text overloads. A hit inside a string such as
// "nullable" does no harm, because the converting walk changes nothing when no value is null.
bool textMentionsNull(const QString &text)
{
    return text.contains(QLatin1String("null"), Qt::CaseInsensitive);
}

// Qt 5.15 writes every number through a double, so an integer beyond 2^53 loses its last digits. Such
// integers go into the document as strings that cannot occur in the data (a fresh id per call), and
// their digits take the strings' places in the written text.
constexpr qint64 kLargestExactDouble = qint64(1) << 53;

// Serves one document: mark() fills the fields and restore() on the same instance reads them, so
// an instance must not be shared between calls.
struct ExactIntegers
{
    QString marker;
    // The position in this list is the number at the end of the matching placeholder.
    QList<QByteArray> digits;

    QVariant mark(const QVariant &value)
    {
        switch (value.userType()) {
        case QMetaType::LongLong: {
            const qint64 number = value.toLongLong();
            // 2^53 itself still fits a double exactly and stays a number; 9007199254740993, one
            // more, becomes a placeholder.
            if (number > kLargestExactDouble || number < -kLargestExactDouble)
                return placeholder(QByteArray::number(number));
            return value;
        }
        case QMetaType::ULongLong: {
            const quint64 number = value.toULongLong();
            if (number > quint64(kLargestExactDouble))
                return placeholder(QByteArray::number(number));
            return value;
        }
        case QMetaType::QVariantList: {
            QVariantList list = value.toList();
            for (QVariant &element : list)
                element = mark(element);
            return list;
        }
        case QMetaType::QVariantMap: {
            QVariantMap map = value.toMap();
            for (QVariant &member : map)
                member = mark(member);
            return map;
        }
        default:
            return value;
        }
    }

    QString placeholder(const QByteArray &number)
    {
        // The marker is made on the first large integer and then kept, so that restore() can find
        // every placeholder with one prefix. Maps without large integers never pay for an id.
        if (marker.isEmpty())
            marker
                = QLatin1Char('\x01') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char(':');
        digits.append(number);
        return marker + QString::number(digits.size() - 1);
    }

    QByteArray restore(QByteArray json) const
    {
        // The writer escapes the marker's control character as \u0001.
        const QByteArray written = "\"\\u0001" + marker.mid(1).toLatin1();
        // The pattern includes both quotes, so the digits end up as a bare JSON number. The
        // closing quote also keeps placeholder 1 from matching the start of placeholder 10.
        for (int i = 0; i < digits.size(); ++i)
            json.replace(written + QByteArray::number(i) + '"', digits.at(i));
        return json;
    }
};

QByteArray toJson(const QVariantMap &map, QJsonDocument::JsonFormat format)
{
    ExactIntegers integers;
    const QVariantMap marked = integers.mark(map).toMap();
    const QByteArray json = QJsonDocument::fromVariant(marked).toJson(format);
    // Without placeholders there is no marker to search for, and the written bytes are returned as
    // they are.
    return integers.digits.isEmpty() ? json : integers.restore(json);
}

} // namespace

QByteArray JsonUtility::toBytes(const QVariantMap &map)
{
    return toJson(map, QJsonDocument::Compact);
}

QString JsonUtility::toString(const QVariantMap &map)
{
    return QString::fromUtf8(toBytes(map));
}

QByteArray JsonUtility::toFormattedBytes(const QVariantMap &map)
{
    return toJson(map, QJsonDocument::Indented);
}

QString JsonUtility::toFormattedString(const QVariantMap &map)
{
    return QString::fromUtf8(toFormattedBytes(map));
}

bool JsonUtility::writeFile(const QString &path, const QVariantMap &map)
{
    return FileUtility::writeFile(path, toFormattedBytes(map));
}

// Nulls in the file are read as invalid values, and content that is not a JSON object gives an
// empty map.
QVariantMap JsonUtility::readFile(const QString &path)
{
    return toVariantMap(FileUtility::readFile(path), false);
}

bool JsonUtility::isDamagedObject(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return false;
    // Qt's parser refuses invalid UTF-8 and NUL bytes, which a decoded text would hide.
    return !QJsonDocument::fromJson(bytes).isObject();
}

QVariantMap JsonUtility::toVariantMap(const QByteArray &bytes, bool convertNulls)
{
    if (bytes.isEmpty())
        return QVariantMap();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Also true for valid JSON with another root: "[1]" parses without an error but still gives an
    // empty map.
    if (!document.isObject()) {
        qCDebug(CATEGORY_UTILITY) << Q_FUNC_INFO << "Error" << error.error << "Offset" << error.offset
                                  << error.errorString();
        return QVariantMap();
    }

    QVariant map = document.object().toVariantMap();
    if (convertNulls)
        convertNullValue(map);
    else
        dropNullValue(map);
    return map.toMap();
}

QVariantMap JsonUtility::toVariantMap(const QString &text)
{
    if (text.isEmpty())
        return QVariantMap();
    return toVariantMap(text.toUtf8(), textMentionsNull(text));
}

QVariant JsonUtility::toVariant(const QByteArray &bytes, bool convertNulls)
{
    // Empty bytes give an empty map here, while the text overload answers empty text with an
    // invalid variant.
    if (bytes.isEmpty())
        return QVariantMap();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(CATEGORY_UTILITY) << Q_FUNC_INFO << "Error:" << error.error << error.errorString()
                                  << "Offset:" << error.offset << "json:" << bytes;
        return QVariantMap();
    }

    // The root may be an array as well, in which case the result is a QVariantList rather than a
    // map.
    QVariant value = document.toVariant();
    if (convertNulls)
        convertNullValue(value);
    else
        dropNullValue(value);
    return value;
}

QVariant JsonUtility::toVariant(const QString &text)
{
    if (text.isEmpty())
        return QVariant();
    return toVariant(text.toUtf8(), textMentionsNull(text));
}

void JsonUtility::convertNullValues(QVariantMap &map)
{
    // Iterating by non-const reference detaches a shared map first, so other copies of it keep
    // their values.
    for (QVariant &value : map)
        convertNullValue(value);
}

void JsonUtility::convertNullValues(QVariantList &list)
{
    for (QVariant &value : list)
        convertNullValue(value);
}
