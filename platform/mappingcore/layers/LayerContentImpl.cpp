/*
 * Keeps the common state of layer contents and layers and passes their changes on as signals. A
 * legend change travels from legendFetchDue to the legend list's fetchSoon, which later calls back
 * through the source set in the constructor to the one registered walk. A layer's visibility and
 * opacity setters report drawingChanged instead. Loading ends through the done callback, where a
 * null error means success; a layer made from a portal item first asks that item for its service.
 */
#include "LayerContentImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "ItemImpl.h"
#include "LegendInfoImpl.h"
#include "PortalItemLoading.h"
#include "SpatialReferenceImpl.h"

#include <QPointer>

#include <cmath>

namespace QGVImpl {

namespace {

// Constant initialization sets this null before any dynamic initializer runs, so a walk registered
// during static initialization in another source is not overwritten. While it is null, legend
// lists get no entries.
LayerContentImpl::LegendOf contentLegendWalk = nullptr;

} // namespace

LayerContentImpl::LayerContentImpl()
    : m_legendInfos(std::make_shared<LegendInfoListImpl>())
{
    // The list may outlive its content.
    QPointer<LayerContentImpl> guarded(this);
    m_legendInfos->setSource([guarded](bool recursive) {
        return guarded && contentLegendWalk ? contentLegendWalk(guarded.data(), recursive)
                                            : QList<std::shared_ptr<LegendInfoImpl>>();
    });
    connect(this, &LayerContentImpl::legendFetchDue, m_legendInfos.get(), &LegendInfoListImpl::fetchSoon);
    // What loading learns (renderers, sublayers) changes the legend of a content that fetches it itself.
    connect(this, &LoadableImpl::doneLoading, this, [this]() {
        if (m_autoFetchLegendInfos)
            emit legendFetchDue();
    });
    connect(this, &LayerContentImpl::subLayerContentChanged, this, [this]() {
        if (m_autoFetchLegendInfos)
            emit legendFetchDue();
    });
}

LayerContentImpl::~LayerContentImpl() = default;

void LayerContentImpl::setLegendWalk(LegendOf walk)
{
    contentLegendWalk = walk;
}

void LayerContentImpl::setName(const QString &name)
{
    m_name = name;
}

void LayerContentImpl::setVisible(bool visible)
{
    m_visible = visible;
}

void LayerContentImpl::setShowInLegend(bool showInLegend)
{
    m_showInLegend = showInLegend;
}

void LayerContentImpl::setAutoFetchLegendInfos(bool autoFetch)
{
    // Compared with the old flag before it is overwritten: only a change from off to on asks for a
    // fetch, and setting true twice asks once.
    const bool start = autoFetch && !m_autoFetchLegendInfos;
    m_autoFetchLegendInfos = autoFetch;
    if (start)
        emit legendFetchDue();
}

void LayerContentImpl::setMinScale(double minScale)
{
    m_minScale = minScale;
}

void LayerContentImpl::setMaxScale(double maxScale)
{
    m_maxScale = maxScale;
}

bool LayerContentImpl::isVisibleAtScale(double scale) const
{
    // Needed because with both bounds 0 the test below would accept NaN.
    if (std::isnan(scale))
        return false;
    // Scales are denominators, so the minimum is the larger number and both ends count as inside.
    // With minimum 10000 and maximum 1000, 5000 is visible while 20000 and 500 are not.
    return (m_minScale == 0.0 || scale <= m_minScale) && (m_maxScale == 0.0 || scale >= m_maxScale);
}

void LayerContentImpl::setSubLayerContents(const QList<std::shared_ptr<LayerContentImpl>> &contents)
{
    m_subLayerContents = contents;
    emit subLayerContentChanged();
}

void LayerContentImpl::loadContent(const LoadDone &done)
{
    done(nullptr);
}

LayerImpl::LayerImpl() = default;

LayerImpl::~LayerImpl() = default;

void LayerImpl::setDescription(const QString &description)
{
    m_description = description;
}

void LayerImpl::setLayerId(const QString &layerId)
{
    m_layerId = layerId;
}

void LayerImpl::setOpacity(float opacity)
{
    m_opacity = opacity;
    emit drawingChanged();
}

void LayerImpl::setVisible(bool visible)
{
    // The base stores the value first, so a slot of drawingChanged already reads the new
    // visibility.
    LayerContentImpl::setVisible(visible);
    emit drawingChanged();
}

std::shared_ptr<const LayerPicture> LayerImpl::picture(const ViewState &)
{
    return nullptr;
}

UnsupportedLayerImpl::UnsupportedLayerImpl() = default;

UnsupportedLayerImpl::UnsupportedLayerImpl(const std::shared_ptr<ErrorImpl> &loadFailure)
    : m_loadFailure(loadFailure)
{ }

UnsupportedLayerImpl::~UnsupportedLayerImpl() = default;

void UnsupportedLayerImpl::loadContent(const LoadDone &done)
{
    // Null after the default constructor, so such a layer loads; otherwise the stored error fails
    // every attempt.
    done(m_loadFailure);
}

bool LayerImpl::loadItemService(
    const QUrl &serviceUrl, const LoadDone &done, const std::function<void(const QUrl &service)> &again)
{
    // On false neither callback is called, and the caller must carry on loading by itself.
    if (!m_item || !serviceUrl.isEmpty())
        return false;
    // The layer may be destroyed before the item answers; then neither done nor again is called.
    QPointer<LayerImpl> self(this);
    PortalItemLoading::serviceOf(
        this, m_item, [self, done, again](const QUrl &service, const std::shared_ptr<ErrorImpl> &error) {
            if (!self)
                return;
            if (error) {
                done(std::make_shared<ErrorImpl>(
                    QStringLiteral("The layer's portal item gives no service to load: %1")
                        .arg(error->message()),
                    error->extendedErrorType(), error->additionalMessage()));
                return;
            }
            again(service);
        });
    return true;
}

} // namespace QGVImpl
