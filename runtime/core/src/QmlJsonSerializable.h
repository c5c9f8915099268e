#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Mixin of wrappers with a JSON form. The combining QML class declares json (read, and written through
// setJson where the class allows it), unknownJson and unsupportedJson.
class QmlJsonSerializable
{
public:
    virtual ~QmlJsonSerializable();

    virtual QString toJsonString() const = 0;
    virtual QJsonObject unknownJsonObj() const = 0;
    virtual QJsonObject unsupportedJsonObj() const = 0;
    virtual void setJson(const QJsonValue &json) = 0;

    virtual QJsonValue unknownJson() const;
    virtual QJsonValue unsupportedJson() const;
    // The object or array that toJsonString() holds; null for anything else.
    virtual QJsonValue json() const;
};
