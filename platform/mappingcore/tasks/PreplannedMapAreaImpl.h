#pragma once

#include "LoadableImpl.h"

#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class GeometryImpl;
class PortalItemImpl;
class PortalItemListImpl;
class TaskWatcherImpl;

// An area of a web map prepared for download, described by a map-area item of the portal. Loading loads
// the item and reads its data, a JSON object: "packages" (the ids of the items that make up the area's
// offline content, in order) and "areaOfInterest" (a geometry in the landed form); without that, the item's
// extent (longitudes and latitudes) is the area of interest.
//
// contentItems() reads each package item from the item's portal, in order, and ends with
// contentItemsCompleted(taskId, items); a failure ends it with an error and no list.
class PreplannedMapAreaImpl : public LoadableImpl
{
    Q_OBJECT

public:
    static constexpr int MaximumPackages = 1000;

    PreplannedMapAreaImpl();
    ~PreplannedMapAreaImpl() override;

    std::shared_ptr<PortalItemImpl> portalItem() const { return m_portalItem; }
    void setPortalItem(const std::shared_ptr<PortalItemImpl> &portalItem) { m_portalItem = portalItem; }
    std::shared_ptr<GeometryImpl> areaOfInterest() const { return m_areaOfInterest; }
    // The package item ids the loaded area names.
    QStringList packageIds() const { return m_packageIds; }

    std::shared_ptr<TaskWatcherImpl> contentItems();

    // A map-area item's data; false with *error for data that is no such object.
    static bool readAreaData(const QByteArray &bytes, std::shared_ptr<GeometryImpl> *areaOfInterest,
        QStringList *packageIds, QString *error);

signals:
    void contentItemsCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::PortalItemListImpl> &items);

protected:
    void loadContent(const LoadDone &done) override;

private:
    void readData(const LoadDone &done);

    std::shared_ptr<PortalItemImpl> m_portalItem;
    std::shared_ptr<GeometryImpl> m_areaOfInterest;
    QStringList m_packageIds;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>)
