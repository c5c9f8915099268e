/*
 * Turns a template entry of a layer description into an object that carries the attribute values a
 * new feature starts with.
 */
#include "FeatureTemplateImpl.h"

namespace QGVImpl {

FeatureTemplateImpl::FeatureTemplateImpl(
    const QString &name, const QString &description, const QVariantMap &prototype)
    : m_name(name)
    , m_description(description)
    , m_prototype(prototype)
{ }

FeatureTemplateImpl::~FeatureTemplateImpl() = default;

std::shared_ptr<FeatureTemplateImpl> FeatureTemplateImpl::fromJson(const QJsonObject &json)
{
    const QJsonObject prototype = json.value(QLatin1String("prototype")).toObject();
    QVariantMap attributes;
    for (auto it = prototype.begin(); it != prototype.end(); ++it) {
        // Starting values are scalars, so nested arrays and objects are dropped, while a JSON null
        // keeps its key: {"a": 1, "b": [2]} gives a map with only a.
        if (!it.value().isArray() && !it.value().isObject())
            attributes.insert(it.key(), it.value().toVariant());
    }
    return std::make_shared<FeatureTemplateImpl>(json.value(QLatin1String("name")).toString(),
        json.value(QLatin1String("description")).toString(), attributes);
}

} // namespace QGVImpl
