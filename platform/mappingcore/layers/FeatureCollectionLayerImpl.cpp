/*
 * Shows the tables of a feature collection as one layer, with a feature layer made for each table.
 * Loading runs in steps: the collection loads, makeLayers() builds the feature layers,
 * loadLayers() waits for them, and takeExtent() derives the extent and spatial reference before
 * the load is reported done. After that, picture() combines the pictures and labels of the layers
 * visible in a view, and changes in a feature layer's drawing are passed on as this layer's own.
 */
#include "FeatureCollectionLayerImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "FeatureCollectionImpl.h"
#include "FeatureCollectionTableImpl.h"
#include "FeatureCollectionTableListImpl.h"
#include "FeatureLayerImpl.h"
#include "LayerPicture.h"
#include "SpatialReferenceImpl.h"
#include "TextLabels.h"

#include <QPainter>

#include <algorithm>

#include <cmath>

namespace QGVImpl {

namespace {

// The cause's error type and additional message carry over, so the wrapped error keeps its details
// under the new text.
std::shared_ptr<ErrorImpl> collectionLayerError(
    const QString &message, const std::shared_ptr<ErrorImpl> &cause = nullptr)
{
    return std::make_shared<ErrorImpl>(message,
        cause ? cause->extendedErrorType() : Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone,
        cause ? cause->additionalMessage() : QString());
}

// Calls then once the loadable has ended a load, at once when it already has; a failed one is tried again.
void whenLoadEnded(QObject *context, const std::shared_ptr<LoadableImpl> &loadable,
    const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &then)
{
    if (loadable->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        then(nullptr);
        return;
    }
    // The lambda needs the connection in order to end it, but connect() returns it only after the
    // lambda is made; the shared holder bridges that. Connecting before the load starts means that
    // a load that ends at once is still noticed.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(loadable.get(), &LoadableImpl::doneLoading, context,
        [connection, then](const std::shared_ptr<ErrorImpl> &error) {
            // Without this, a later load of the same object would call then a second time.
            QObject::disconnect(*connection);
            then(error);
        });
    if (loadable->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad)
        loadable->retryLoad();
    else
        loadable->load();
}

// The pictures of the layers, bottom first, each with its opacity.
class CollectionPicture : public LayerPicture
{
public:
    struct Part
    {
        std::shared_ptr<const LayerPicture> picture;
        float opacity = 1.0f;
    };

    explicit CollectionPicture(QList<Part> parts)
        : m_parts(std::move(parts))
    { }

    void paint(QPainter &painter, const ViewState &view) const override
    {
        for (const Part &part : m_parts) {
            // A non-finite opacity counts as fully opaque; others are clamped to 0 to 1, and a
            // part at 0 is not painted.
            const float opacity = std::isfinite(part.opacity) ? qBound(0.0f, part.opacity, 1.0f) : 1.0f;
            if (opacity <= 0.0f)
                continue;
            painter.save();
            // Opacities multiply: a painter at 0.5 and a part at 0.5 draw at 0.25. The save and
            // restore around it keep one part's opacity from carrying over to the next.
            painter.setOpacity(painter.opacity() * opacity);
            part.picture->paint(painter, view);
            painter.restore();
        }
    }

private:
    QList<Part> m_parts;
};

} // namespace

FeatureCollectionLayerImpl::FeatureCollectionLayerImpl() = default;

FeatureCollectionLayerImpl::FeatureCollectionLayerImpl(
    const std::shared_ptr<FeatureCollectionImpl> &collection)
    : m_collection(collection)
{ }

// layers() hands out shared pointers, so a feature layer can outlive this object; its signals must
// stop before the members go.
FeatureCollectionLayerImpl::~FeatureCollectionLayerImpl()
{
    for (const auto &connection : qAsConst(m_layerConnections))
        disconnect(connection);
}

void FeatureCollectionLayerImpl::setFeatureCollection(
    const std::shared_ptr<FeatureCollectionImpl> &collection)
{
    m_collection = collection;
}

QList<std::shared_ptr<LayerImpl>> FeatureCollectionLayerImpl::layers() const
{
    QList<std::shared_ptr<LayerImpl>> layers;
    // Layers exist before their own loads have ended, so the list stays empty until the whole load
    // is done.
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return layers;
    for (const auto &layer : m_layers)
        layers.append(layer);
    return layers;
}

void FeatureCollectionLayerImpl::loadContent(const LoadDone &done)
{
    if (!m_collection) {
        done(collectionLayerError(
            QStringLiteral("The feature collection layer has no feature collection to load.")));
        return;
    }
    // Kept to compare with the member when the load ends, since the setter may have replaced it
    // meanwhile.
    const auto collection = m_collection;
    whenLoadEnded(this, collection, [this, done, collection](const std::shared_ptr<ErrorImpl> &error) {
        if (error) {
            done(collectionLayerError(
                QStringLiteral("The feature collection failed to load: %1").arg(error->message()), error));
            return;
        }
        // The collection given while it loaded is the one to show.
        if (collection != m_collection) {
            // Starting over also handles a collection replaced by null, which then ends in the
            // error above.
            loadContent(done);
            return;
        }
        makeLayers();
        loadLayers(done);
    });
}

void FeatureCollectionLayerImpl::makeLayers()
{
    // Layers from an earlier load are kept, so loading again adds neither duplicates nor second
    // connections.
    if (!m_layers.isEmpty())
        return;
    for (const auto &table : m_collection->tables()->elements()) {
        auto layer = std::make_shared<FeatureLayerImpl>(table);
        layer->setName(table->title());
        if (table->renderer())
            layer->setRenderer(table->renderer());
        m_layerConnections.append(
            connect(layer.get(), &LayerImpl::drawingChanged, this, &LayerImpl::drawingChanged));
        m_layers.append(layer);
    }
}

// A feature layer that fails to load still counts as ended: its error is ignored and done receives
// null, so one bad table does not fail the whole layer.
void FeatureCollectionLayerImpl::loadLayers(const LoadDone &done)
{
    // The count starts at the full number because a layer that is already loaded calls back at
    // once. With three layers, the first may bring it to 2 before the others have been asked.
    // Counting up inside the loop could finish too early.
    auto waiting = std::make_shared<int>(m_layers.size());
    const auto finish = [this, done] {
        takeExtent();
        done(nullptr);
        // picture() returns null until the layer is loaded, so the redraw is requested after done.
        emit drawingChanged();
    };
    // With no layers, no callback would ever come to finish the load.
    if (*waiting == 0) {
        finish();
        return;
    }
    for (const auto &layer : qAsConst(m_layers)) {
        whenLoadEnded(this, layer, [waiting, finish](const std::shared_ptr<ErrorImpl> &) {
            if (--*waiting == 0)
                finish();
        });
    }
}

// Joins the extents in the reference of the first layer that has one: x ranges 0 to 10 and 5 to 20
// give 0 to 20. Extents in another reference are left out, not projected, because their numbers
// cannot be compared.
void FeatureCollectionLayerImpl::takeExtent()
{
    std::shared_ptr<SpatialReferenceImpl> spatialReference;
    bool any = false;
    double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;
    for (const auto &layer : qAsConst(m_layers)) {
        const auto extent = layer->fullExtent();
        if (!extent || extent->isEmpty())
            continue;
        if (!any) {
            spatialReference = extent->spatialReference();
            xMin = extent->xMin();
            yMin = extent->yMin();
            xMax = extent->xMax();
            yMax = extent->yMax();
            any = true;
            continue;
        }
        if (!SpatialReferenceImpl::equal(spatialReference, extent->spatialReference()))
            continue;
        xMin = std::min(xMin, extent->xMin());
        yMin = std::min(yMin, extent->yMin());
        xMax = std::max(xMax, extent->xMax());
        yMax = std::max(yMax, extent->yMax());
    }
    setFullExtentInternal(
        any ? std::make_shared<EnvelopeImpl>(xMin, yMin, xMax, yMax, spatialReference) : nullptr);
    // Without a reference from an extent, the first layer that has one supplies it.
    if (!spatialReference) {
        for (const auto &layer : qAsConst(m_layers)) {
            if ((spatialReference = layer->spatialReference()))
                break;
        }
    }
    setSpatialReferenceInternal(spatialReference);
}

std::shared_ptr<const LayerPicture> FeatureCollectionLayerImpl::picture(const ViewState &view)
{
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return nullptr;
    QList<CollectionPicture::Part> parts;
    // The upper layer's labels first, as the view places them.
    QVector<std::shared_ptr<const TextLabels>> labels;
    for (const auto &layer : qAsConst(m_layers)) {
        // A layer hidden by its own setting or by the view's scale adds neither picture nor
        // labels.
        if (!layer->isVisible() || !layer->isVisibleAtScale(view.scale()))
            continue;
        if (auto picture = layer->picture(view)) {
            parts.append({ picture, layer->opacity() });
            // Pictures are appended and labels prepended, so layers A then B paint as A, B while
            // their labels are listed as B, A.
            labels.prepend(picture->labels());
        }
    }
    if (parts.isEmpty())
        return nullptr;
    auto picture = std::make_shared<CollectionPicture>(std::move(parts));
    picture->setLabels(TextLabels::joined(labels));
    return picture;
}

} // namespace QGVImpl
