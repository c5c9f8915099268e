#include "QGVImplJsonUtility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace QGVImpl {

QString JsonUtility::toString(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        return QString();
    default:
        break;
    }
    // A lone value is written through a one-element array, whose brackets are then dropped.
    const QByteArray text = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

} // namespace QGVImpl
