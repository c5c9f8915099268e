/*
 * Holds the state of map service sublayers and joins two events that may come in either order: the
 * request to load a sublayer and the arrival of its description. If the description or its error
 * is there first, loadContent answers at once; otherwise the callback waits in m_pendingDone until
 * describe, describeFromSource or failDescription releases it. The setters of the map image
 * sublayer store the value and emit drawingChanged without comparing it with the old one.
 */
#include "TerrikSublayerImpl.h"

#include "ErrorImpl.h"
#include "LabelDefinitionImpl.h"
#include "MapServiceInfoImpl.h"
#include "RendererImpl.h"
#include "SublayerSourceImpl.h"

namespace QGVImpl {

TerrikSublayerImpl::TerrikSublayerImpl()
    : m_sublayers(std::make_shared<TerrikSublayerListImpl>())
{ }

TerrikSublayerImpl::~TerrikSublayerImpl() = default;

// Values already set win over the service's: the name is taken only when empty, and a scale only
// while it is 0, which stands for no limit.
void TerrikSublayerImpl::describe(const std::shared_ptr<MapServiceSublayerInfoImpl> &info)
{
    if (!info) {
        failDescription(std::make_shared<ErrorImpl>(
            QStringLiteral("The map service has no sublayer with the id %1").arg(m_id),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    m_info = info;
    if (name().isEmpty())
        setName(info->name());
    if (minScale() == 0.0)
        setMinScale(info->minScale());
    if (maxScale() == 0.0)
        setMaxScale(info->maxScale());
    // This must run before m_described is set below. Only the first description sets the
    // visibility, so describing the sublayer again keeps what was chosen since.
    if (!m_described)
        setVisible(info->defaultVisibility());
    if (auto *mapImage = qobject_cast<TerrikMapImageSublayerImpl *>(this))
        mapImage->setDefaultVisibility(info->defaultVisibility());
    m_described = true;
    m_descriptionError.reset();
    // The member is emptied before the callback runs, so a callback that leads to another load
    // cannot be called twice or wipe the new one.
    if (m_pendingDone)
        std::exchange(m_pendingDone, {})(nullptr);
}

void TerrikSublayerImpl::describeFromSource()
{
    m_described = true;
    m_descriptionError.reset();
    if (m_pendingDone)
        std::exchange(m_pendingDone, {})(nullptr);
}

void TerrikSublayerImpl::failDescription(const std::shared_ptr<ErrorImpl> &error)
{
    m_descriptionError = error;
    if (m_pendingDone)
        std::exchange(m_pendingDone, {})(error);
}

void TerrikSublayerImpl::setVisible(bool visible)
{
    LayerContentImpl::setVisible(visible);
    emit drawingChanged();
}

void TerrikSublayerImpl::loadContent(const LoadDone &done)
{
    if (m_described) {
        done(nullptr);
        return;
    }
    if (m_descriptionError) {
        done(m_descriptionError);
        return;
    }
    // Neither a description nor an error is there yet, so the load stays open until one arrives.
    m_pendingDone = done;
}

TerrikSublayerListImpl::TerrikSublayerListImpl() = default;

TerrikSublayerListImpl::~TerrikSublayerListImpl() = default;

TerrikMapImageSublayerImpl::TerrikMapImageSublayerImpl()
    : m_labelDefinitions(std::make_shared<LabelDefinitionListImpl>())
{ }

TerrikMapImageSublayerImpl::~TerrikMapImageSublayerImpl() = default;

void TerrikMapImageSublayerImpl::setDefinitionExpression(const QString &expression)
{
    m_definitionExpression = expression;
    emit drawingChanged();
}

void TerrikMapImageSublayerImpl::setOpacity(float opacity)
{
    m_opacity = opacity;
    emit drawingChanged();
}

void TerrikMapImageSublayerImpl::setRenderer(const std::shared_ptr<RendererImpl> &renderer)
{
    m_renderer = renderer;
    emit drawingChanged();
}

void TerrikMapImageSublayerImpl::setScaleSymbols(bool scaleSymbols)
{
    m_scaleSymbols = scaleSymbols;
    emit drawingChanged();
}

void TerrikMapImageSublayerImpl::setLabelsEnabled(bool enabled)
{
    m_labelsEnabled = enabled;
    emit drawingChanged();
}

// Besides storing the value through the base class, this reports the change, which the base setter
// alone is not relied on to do.
void TerrikMapImageSublayerImpl::setMinScale(double minScale)
{
    LayerContentImpl::setMinScale(minScale);
    emit drawingChanged();
}

void TerrikMapImageSublayerImpl::setMaxScale(double maxScale)
{
    LayerContentImpl::setMaxScale(maxScale);
    emit drawingChanged();
}

void TerrikMapImageSublayerImpl::setSource(const std::shared_ptr<SublayerSourceImpl> &source)
{
    m_source = source;
    emit drawingChanged();
}

TerrikTiledSublayerImpl::TerrikTiledSublayerImpl(qint64 id)
{
    // m_id belongs to the base class, so it cannot be set in this constructor's initializer list.
    m_id = id;
}

TerrikTiledSublayerImpl::~TerrikTiledSublayerImpl() = default;

} // namespace QGVImpl
