#include "JavaScriptResult.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace QtWebViewPrivate {

QVariant javaScriptResultFromJson(const QString &result)
{
    // A bare value is no JSON document: wrap it as a member.
    const QByteArray document = "{ \"data\": " + result.toUtf8() + " }";
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    QJsonValue value(QJsonValue::Null);
    if (error.error == QJsonParseError::NoError && json.isObject())
        value = json.object().value(QStringLiteral("data"));

    if (value.isNull() || value.isUndefined())
        return result;
    return value.toVariant();
}

} // namespace QtWebViewPrivate
