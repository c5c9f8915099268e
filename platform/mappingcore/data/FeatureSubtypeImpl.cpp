/*
 * Builds a subtype from JSON, keeping its code, name and starting attribute values.
 */
#include "FeatureSubtypeImpl.h"

namespace QGVImpl {

FeatureSubtypeImpl::FeatureSubtypeImpl(
    const QVariant &code, const QString &name, const QVariantMap &defaultValues)
    : m_code(code)
    , m_name(name)
    , m_defaultValues(defaultValues)
{ }

FeatureSubtypeImpl::~FeatureSubtypeImpl() = default;

std::shared_ptr<FeatureSubtypeImpl> FeatureSubtypeImpl::fromJson(const QJsonObject &json)
{
    // A missing or non-object member reads as an empty object, giving no defaults.
    const QJsonObject defaults = json.value(QLatin1String("defaultValues")).toObject();
    QVariantMap values;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        // Only scalars and null are kept: {"a": 1, "b": [2]} gives just a = 1.
        if (!it.value().isArray() && !it.value().isObject())
            values.insert(it.key(), it.value().toVariant());
    }
    return std::make_shared<FeatureSubtypeImpl>(
        json.value(QLatin1String("code")).toVariant(), json.value(QLatin1String("name")).toString(), values);
}

} // namespace QGVImpl
