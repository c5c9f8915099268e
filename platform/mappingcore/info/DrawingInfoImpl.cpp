/*
 * Reads the drawing settings of a layer from JSON and writes them back. The labeling infos and the
 * renderer are read and written by their own classes, while the plain settings are handled here.
 * There are no setters, so an object keeps what fromJsonObject gave it.
 */
#include "DrawingInfoImpl.h"

#include "DescriptionJson.h"
#include "LabelingInfoImpl.h"
#include "RendererImpl.h"

#include <limits>

namespace QGVImpl {

DrawingInfoImpl::DrawingInfoImpl() = default;

DrawingInfoImpl::~DrawingInfoImpl() = default;

std::shared_ptr<DrawingInfoImpl> DrawingInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<DrawingInfoImpl>(json);
}

std::shared_ptr<DrawingInfoImpl> DrawingInfoImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<DrawingInfoImpl>();
    info->m_labelingInfos = takeObjects<LabelingInfoImpl>(object, QStringLiteral("labelingInfos"),
        [](const QJsonObject &entry) { return LabelingInfoImpl::fromJsonObject(entry); });
    info->m_renderer = takeRenderer(object, QStringLiteral("renderer"));
    info->m_scaleSymbols = takeBool(object, QStringLiteral("scaleSymbols"), false);
    info->m_showLabels = takeBool(object, QStringLiteral("showLabels"), false);
    info->m_transparency = takeDouble(object, QStringLiteral("transparency"), 0.0);
    // Copied once every reader above has taken its member, so no known member is also held as
    // unknown.
    info->m_unknownJson = object;
    return info;
}

QString DrawingInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject DrawingInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("labelingInfos"), objectsJson(m_labelingInfos));
    // The one member that is left out when unset: {} comes back as
    // {"labelingInfos":[],"scaleSymbols":false,"showLabels":false,"transparency":0}, with no
    // renderer.
    if (m_renderer)
        object.insert(QStringLiteral("renderer"), m_renderer->toJsonObject());
    object.insert(QStringLiteral("scaleSymbols"), m_scaleSymbols);
    object.insert(QStringLiteral("showLabels"), m_showLabels);
    object.insert(QStringLiteral("transparency"), m_transparency);
    return object;
}

} // namespace QGVImpl
