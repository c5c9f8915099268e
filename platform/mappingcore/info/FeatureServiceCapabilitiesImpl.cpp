/*
 * Translates between a list of capability names and six flags. Reading sets a flag for each known
 * name and collects the others as they are, and writing builds the list anew from the flags,
 * followed by the collected names. The order and letter case of known names are therefore not
 * preserved, but their meaning is.
 */
#include "FeatureServiceCapabilitiesImpl.h"

#include "DescriptionJson.h"

namespace QGVImpl {

FeatureServiceCapabilitiesImpl::FeatureServiceCapabilitiesImpl() = default;

FeatureServiceCapabilitiesImpl::~FeatureServiceCapabilitiesImpl() = default;

std::shared_ptr<FeatureServiceCapabilitiesImpl> FeatureServiceCapabilitiesImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    // Stricter than fromJsonValue: a document that holds an object or can't be parsed gives null
    // here.
    if (document.isArray())
        return fromJsonValue(document.array());
    return nullptr;
}

std::shared_ptr<FeatureServiceCapabilitiesImpl> FeatureServiceCapabilitiesImpl::fromJsonValue(
    const QJsonValue &value)
{
    // Null tells "no list given" from "nothing allowed": a missing member gives null, while an
    // empty array gives an object with all flags false.
    if (!value.isArray() && !value.isString())
        return nullptr;
    // takeStringList reads a member of an object, so the bare value is wrapped in one under a
    // throwaway name.
    QJsonObject holder { { QStringLiteral("names"), value } };
    const QStringList names = DescriptionJson::takeStringList(holder, QStringLiteral("names"));
    auto capabilities = std::make_shared<FeatureServiceCapabilitiesImpl>();
    // ["Query","QUERY","Extract","Extract"] sets supportsQuery once and keeps a single "Extract",
    // so it is written as ["query","Extract"]. Unknown names are compared with their case, so
    // "extract" would be kept beside "Extract".
    for (const QString &name : names) {
        if (name.compare(QLatin1String("Create"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsCreate = true;
        else if (name.compare(QLatin1String("Delete"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsDelete = true;
        else if (name.compare(QLatin1String("Editing"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsEditing = true;
        else if (name.compare(QLatin1String("Query"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsQuery = true;
        else if (name.compare(QLatin1String("Sync"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsSync = true;
        else if (name.compare(QLatin1String("Update"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsUpdate = true;
        else if (!capabilities->m_unknownNames.contains(name))
            capabilities->m_unknownNames.append(name);
    }
    return capabilities;
}

QString FeatureServiceCapabilitiesImpl::toJson() const
{
    // The shared toText needs a toJsonObject, and the top level here is an array, so the document
    // is built directly.
    return QString::fromUtf8(QJsonDocument(toJsonArray()).toJson(QJsonDocument::Compact));
}

QJsonArray FeatureServiceCapabilitiesImpl::toJsonArray() const
{
    // The order is fixed by the code, not by the input: ["Query","Create"] comes back as
    // ["create","query"].
    QJsonArray names;
    if (m_supportsCreate)
        names.append(QStringLiteral("create"));
    if (m_supportsDelete)
        names.append(QStringLiteral("delete"));
    if (m_supportsEditing)
        names.append(QStringLiteral("editing"));
    if (m_supportsQuery)
        names.append(QStringLiteral("query"));
    if (m_supportsSync)
        names.append(QStringLiteral("sync"));
    if (m_supportsUpdate)
        names.append(QStringLiteral("update"));
    for (const QString &name : m_unknownNames)
        names.append(name);
    return names;
}

} // namespace QGVImpl
