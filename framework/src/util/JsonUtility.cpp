#include "JsonUtility.h"

#include "FileUtility.h"
#include "FrameworkLogging.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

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

bool textMentionsNull(const QString &text)
{
    return text.contains(QLatin1String("null"), Qt::CaseInsensitive);
}

} // namespace

QByteArray JsonUtility::toBytes(const QVariantMap &map)
{
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact);
}

QString JsonUtility::toString(const QVariantMap &map)
{
    return QString::fromUtf8(toBytes(map));
}

QByteArray JsonUtility::toFormattedBytes(const QVariantMap &map)
{
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Indented);
}

QString JsonUtility::toFormattedString(const QVariantMap &map)
{
    return QString::fromUtf8(toFormattedBytes(map));
}

bool JsonUtility::writeFile(const QString &path, const QVariantMap &map)
{
    return FileUtility::writeFile(path, toFormattedBytes(map));
}

QVariantMap JsonUtility::readFile(const QString &path)
{
    return toVariantMap(FileUtility::readFile(path), false);
}

QVariantMap JsonUtility::toVariantMap(const QByteArray &bytes, bool convertNulls)
{
    if (bytes.isEmpty())
        return QVariantMap();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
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
    if (bytes.isEmpty())
        return QVariantMap();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(CATEGORY_UTILITY) << Q_FUNC_INFO << "Error:" << error.error << error.errorString()
                                  << "Offset:" << error.offset << "json:" << bytes;
        return QVariantMap();
    }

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
    for (QVariant &value : map)
        convertNullValue(value);
}

void JsonUtility::convertNullValues(QVariantList &list)
{
    for (QVariant &value : list)
        convertNullValue(value);
}
