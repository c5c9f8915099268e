/*
 * Gives the default JSON properties, built on the string and objects that subclasses supply.
 */
#include "QmlJsonSerializable.h"

#include <QJsonArray>
#include <QJsonDocument>

QmlJsonSerializable::~QmlJsonSerializable() = default;

QJsonValue QmlJsonSerializable::unknownJson() const
{
    return unknownJsonObj();
}

QJsonValue QmlJsonSerializable::unsupportedJson() const
{
    return unsupportedJsonObj();
}

QJsonValue QmlJsonSerializable::json() const
{
    // Malformed text parses to a null document, which passes neither test below: {"a":1} gives an
    // object, [1,2] an array, and a cut-off {"a": the null value.
    const QJsonDocument document = QJsonDocument::fromJson(toJsonString().toUtf8());
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue();
}
