/*
 * Keeps the list of selected features of a scene layer and fills the layer's properties from its
 * service's description. Adding or removing a feature goes through indexOf, which decides when two
 * feature objects count as one, so the list holds no duplicates. Loading turns away a portal item
 * first and a local path second, each with its own error, and only then asks the service. The
 * selection result is handed out as a signal from a task that works on a copy of the list.
 */
#include "TerrikSceneLayerImpl.h"

#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "ItemImpl.h"
#include "MapServiceInfoImpl.h"
#include "MapServiceLayerSupport.h"
#include "TaskWatcherImpl.h"

#include <QDir>
#include <QFileInfo>

namespace QGVImpl {

TerrikSceneLayerImpl::TerrikSceneLayerImpl() = default;

TerrikSceneLayerImpl::~TerrikSceneLayerImpl() = default;

// Compares objects first and stored rows second. The feature must not be null, which the callers
// check. When it has no table only the same object matches, because an object id means something
// only within its table.
int TerrikSceneLayerImpl::indexOf(const std::shared_ptr<FeatureImpl> &feature) const
{
    const auto table = feature->featureTable();
    for (int i = 0; i < m_selected.size(); ++i) {
        const auto &selected = m_selected.at(i);
        if (selected == feature)
            return i;
        // Two reads of one stored row are one feature.
        if (feature->isStored() && selected->isStored() && table && selected->featureTable() == table
            && selected->objectId() == feature->objectId())
            return i;
    }
    return -1;
}

// Selecting row 7 through two reads of one table leaves one entry, and the object selected first
// is the one that stays.
void TerrikSceneLayerImpl::selectFeature(const std::shared_ptr<FeatureImpl> &feature)
{
    if (feature && indexOf(feature) < 0)
        m_selected.append(feature);
}

void TerrikSceneLayerImpl::selectFeatures(const QList<std::shared_ptr<FeatureImpl>> &features)
{
    for (const auto &feature : features)
        selectFeature(feature);
}

// The object passed need not be the one that was selected: another read of the same stored row
// removes it too.
void TerrikSceneLayerImpl::unselectFeature(const std::shared_ptr<FeatureImpl> &feature)
{
    if (!feature)
        return;
    const int index = indexOf(feature);
    if (index >= 0)
        m_selected.removeAt(index);
}

void TerrikSceneLayerImpl::unselectFeatures(const QList<std::shared_ptr<FeatureImpl>> &features)
{
    for (const auto &feature : features)
        unselectFeature(feature);
}

std::shared_ptr<TaskWatcherImpl> TerrikSceneLayerImpl::selectedFeatures()
{
    // The copy fixes the answer at the moment of the call, whatever is selected or cleared before
    // the task runs.
    const QList<std::shared_ptr<FeatureImpl>> features = m_selected;
    return TaskWatcherImpl::start(this, [this, features](const QUuid &taskId) {
        // An empty selection has no table to ask, so its result has no fields, an unknown geometry
        // type and no spatial reference.
        const auto table = features.isEmpty() ? nullptr : features.first()->featureTable();
        auto result = std::make_shared<FeatureQueryResultImpl>(
            table ? table->fields() : QList<std::shared_ptr<FieldImpl>>(),
            table ? table->geometryType() : Qelvo::TerrikRuntime::GeometryType::GeometryTypeUnknown,
            table ? table->spatialReference() : nullptr, features);
        emit selectedFeaturesCompleted(taskId, result);
    });
}

void TerrikSceneLayerImpl::loadContent(const LoadDone &done)
{
    // Only a scene service's description is read: the reason a layer cannot load names what it was given.
    if (const auto source = item()) {
        done(MapServiceLayerSupport::loadError(
            QStringLiteral("Cannot load the scene layer from the portal item \"%1\": scene layers load only "
                           "from a scene service URL.")
                .arg(source->itemId())));
        return;
    }
    const QUrl source = url();
    // A URL without a scheme, such as data/city.slpk, is taken as a path. It needs toString(),
    // because toLocalFile() is empty for anything but a file URL. An empty URL is not caught here
    // and goes on to readDescription().
    if (source.isLocalFile() || (!source.isEmpty() && source.scheme().isEmpty())) {
        const QString path
            = QDir::toNativeSeparators(source.isLocalFile() ? source.toLocalFile() : source.toString());
        done(MapServiceLayerSupport::loadError(QFileInfo::exists(path)
                ? QStringLiteral(
                    "Cannot load the scene layer package %1: scene layer packages are not supported; "
                    "use a scene service URL.")
                      .arg(path)
                : QStringLiteral("Cannot load the scene layer package %1: the file does not exist.")
                      .arg(path)));
        return;
    }
    MapServiceLayerSupport::readDescription(
        this, this, [this, done](const MapServiceDescription &d, const std::shared_ptr<ErrorImpl> &error) {
            if (error) {
                done(error);
                return;
            }
            const auto info = MapServiceLayerSupport::serviceInfo(url(), d);
            setFullExtentInternal(MapServiceLayerSupport::fullExtent(d));
            setSpatialReferenceInternal(info->spatialReference());
            // Only empty properties are filled, so a name, description or attribution set before
            // loading is kept.
            if (name().isEmpty())
                setName(d.mapName);
            if (description().isEmpty())
                setDescription(d.description);
            if (attribution().isEmpty())
                setAttribution(d.attribution);
            done(nullptr);
        });
}

} // namespace QGVImpl
