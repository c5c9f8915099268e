/*
 * Reads one type entry of a layer description, passing each of its template objects on to
 * FeatureTemplateImpl::fromJson.
 */
#include "FeatureTypeImpl.h"

#include "FeatureTemplateImpl.h"

#include <QJsonArray>

namespace QGVImpl {

FeatureTypeImpl::FeatureTypeImpl(
    const QVariant &typeId, const QString &name, const QList<std::shared_ptr<FeatureTemplateImpl>> &templates)
    : m_typeId(typeId)
    , m_name(name)
    , m_templates(templates)
{ }

FeatureTypeImpl::~FeatureTypeImpl() = default;

std::shared_ptr<FeatureTypeImpl> FeatureTypeImpl::fromJson(const QJsonObject &json)
{
    QList<std::shared_ptr<FeatureTemplateImpl>> templates;
    // A missing or non-array "templates" reads as an empty list. Entries that are not objects are
    // skipped, since toObject would turn them into templates without name or attributes.
    for (const QJsonValue &entry : json.value(QLatin1String("templates")).toArray()) {
        if (entry.isObject())
            templates.append(FeatureTemplateImpl::fromJson(entry.toObject()));
    }
    return std::make_shared<FeatureTypeImpl>(
        json.value(QLatin1String("id")).toVariant(), json.value(QLatin1String("name")).toString(), templates);
}

} // namespace QGVImpl
