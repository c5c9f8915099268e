/*
 * Declares a loadable task that prepares and starts off taking a web map offline. Set the map or
 * the portal item first, load the task, then ask for parameters, overrides or capabilities and
 * pass the results to a job method. Methods returning a watcher answer through the signal of the
 * same name plus "Completed"; methods returning a job answer directly and do not start it. The map
 * and the portal item are the state they all work on.
 */
#pragma once

#include "GenerateOfflineMapJobImpl.h"
#include "GenerateOfflineMapParameterOverridesImpl.h"
#include "LoadableImpl.h"
#include "OfflineMapCapabilitiesImpl.h"
#include "OfflineMapParametersImpl.h"
#include "RemoteResourceImpl.h"

#include <QList>
#include <QStringList>
#include <QUuid>

#include <memory>

namespace QGVImpl {

// These types are used here only by reference or shared_ptr, so declarations are enough; code that
// works with the download job includes its header itself.
class DownloadPreplannedOfflineMapJobImpl;
class DownloadPreplannedOfflineMapParametersImpl;
class ErrorImpl;
class GeometryImpl;
class MapImpl;
class PortalItemImpl;
class PreplannedMapAreaImpl;

// Takes a web map offline: the online map set, else the web map of the portal item (read when the task
// loads). Preplanned map areas are the items the web map's item relates to as "Map2Area".
class OfflineMapTaskImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    OfflineMapTaskImpl();
    ~OfflineMapTaskImpl() override;

    std::shared_ptr<MapImpl> onlineMap() const { return m_onlineMap; }
    // To be called before loading, since the task's load is what loads this map. A map set here
    // wins over the portal item.
    void setOnlineMap(const std::shared_ptr<MapImpl> &map) { m_onlineMap = map; }
    // Also read after loading: it supplies titles when the map has no item, and it is the source
    // of the preplanned areas.
    std::shared_ptr<PortalItemImpl> portalItem() const { return m_portalItem; }
    void setPortalItem(const std::shared_ptr<PortalItemImpl> &item) { m_portalItem = item; }

    std::shared_ptr<TaskWatcherImpl> createDefaultGenerateOfflineMapParameters(
        const std::shared_ptr<GeometryImpl> &areaOfInterest);
    std::shared_ptr<TaskWatcherImpl> createDefaultGenerateOfflineMapParameters(
        const std::shared_ptr<GeometryImpl> &areaOfInterest, double minScale, double maxScale);
    // Needs a loaded task. One service that gives no defaults does not fail the operation.
    std::shared_ptr<TaskWatcherImpl> createGenerateOfflineMapParameterOverrides(
        const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> offlineMapCapabilities(
        const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> preplannedMapAreas();

    // Null, with errorOccurred, when parameters are missing; the same holds for the download
    // taking parameters.
    std::shared_ptr<GenerateOfflineMapJobImpl> generateOfflineMap(
        const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters, const QString &path);
    std::shared_ptr<GenerateOfflineMapJobImpl> generateOfflineMap(
        const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters, const QString &path,
        const std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> &overrides);
    std::shared_ptr<DownloadPreplannedOfflineMapJobImpl> downloadPreplannedOfflineMap(
        const std::shared_ptr<PreplannedMapAreaImpl> &area, const QString &path, bool excludeBasemap);
    std::shared_ptr<DownloadPreplannedOfflineMapJobImpl> downloadPreplannedOfflineMap(
        const std::shared_ptr<DownloadPreplannedOfflineMapParametersImpl> &parameters, const QString &path);

    // A map-area answer's items; false with *error for an answer that is no such list.
    static bool readRelatedItems(const QJsonObject &answer, QStringList *itemJson, QString *error);

signals:
    // Compare taskId with the watcher's, as several operations can run at once. The result is null
    // after an error. The types carry their namespace because Qt's meta-object system records them
    // as written.
    void createDefaultGenerateOfflineMapParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::GenerateOfflineMapParametersImpl> &parameters);
    void createGenerateOfflineMapParameterOverridesCompleted(const QUuid &taskId,
        const std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl> &overrides);
    void offlineMapCapabilitiesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl> &capabilities);
    // After an error the list is empty; errorOccurred tells that apart from a map without areas.
    void preplannedMapAreasCompleted(
        const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>> &areas);

protected:
    void loadContent(const LoadDone &done) override;

private:
    void loadMap(const LoadDone &done);
    // Null when the map can be used, else the error to report.
    std::shared_ptr<ErrorImpl> notReady() const;

    // Given by the caller or filled in by loadContent from the portal item.
    std::shared_ptr<MapImpl> m_onlineMap;
    std::shared_ptr<PortalItemImpl> m_portalItem;
};

} // namespace QGVImpl
