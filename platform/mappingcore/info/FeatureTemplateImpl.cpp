/*
 * Turns a feature template into JSON and back. fromJson parses text and fromJsonObject fills the
 * fields; toJson and toJsonObject go the other way. The two directions share m_unknownJson, which
 * carries members this class has no field for from the reading to the writing.
 */
#include "FeatureTemplateImpl.h"

#include "DescriptionJson.h"

#include <limits>

namespace QGVImpl {

FeatureTemplateImpl::FeatureTemplateImpl() = default;

FeatureTemplateImpl::~FeatureTemplateImpl() = default;

std::shared_ptr<FeatureTemplateImpl> FeatureTemplateImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<FeatureTemplateImpl>(json);
}

std::shared_ptr<FeatureTemplateImpl> FeatureTemplateImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<FeatureTemplateImpl>();
    info->m_description = takeString(object, QStringLiteral("description"));
    // A missing tool is held as -1 and written as such: {"name": "A"} comes back with
    // "drawingTool": -1.
    info->m_drawingTool = takeInt(object, QStringLiteral("drawingTool"), -1);
    info->m_name = takeString(object, QStringLiteral("name"));
    info->m_prototypeAttributes = takeVariantMap(object, QStringLiteral("prototypeAttributes"));
    info->m_unknownJson = object;
    return info;
}

QString FeatureTemplateImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject FeatureTemplateImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    // insert replaces an existing key, so the fields win over anything of the same name in the
    // remainder.
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("description"), m_description);
    object.insert(QStringLiteral("drawingTool"), m_drawingTool);
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("prototypeAttributes"), variantMapJson(m_prototypeAttributes));
    return object;
}

} // namespace QGVImpl
