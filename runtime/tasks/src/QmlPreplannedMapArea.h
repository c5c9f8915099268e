/*
 * Declares a QML object that combines loading, cancelable tasks and a list of content items around
 * a shared core area. Members tagged with revision 3 are seen only by imports of that minor or
 * later, while the rest belong to the first registration. Status and result share one change
 * signal, so script can wait for the status and then read the model.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class PreplannedMapAreaImpl;
} // namespace QGVImpl

class QmlGeometry;
class QmlImmutablePortalItemListModel;
class QmlPortalItem;

// An area of a web map prepared for download ("PreplannedMapArea"), described by a portal item; it lists
// the portal items of its offline content. Any number of wrappers may share one core area, each with its
// own content model and status.
class QmlPreplannedMapArea : public QmlObject, public QmlLoadable, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QmlGeometry *areaOfInterest READ areaOfInterest CONSTANT)
    Q_PROPERTY(QmlPortalItem *portalItem READ portalItem WRITE setPortalItem NOTIFY portalItemChanged)
    Q_PROPERTY(QmlEnums::TaskStatus contentItemsStatus READ contentItemsStatus NOTIFY
            contentItemsStatusChanged REVISION 3)
    Q_PROPERTY(QmlImmutablePortalItemListModel *contentItemsResult READ contentItemsResult NOTIFY
            contentItemsStatusChanged REVISION 3)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)

public:
    // Starts from an empty core of its own; script then sets portalItem before calling load.
    Q_INVOKABLE explicit QmlPreplannedMapArea(QObject *parent = nullptr);
    QmlPreplannedMapArea(const std::shared_ptr<QGVImpl::PreplannedMapAreaImpl> &area, QObject *parent);
    ~QmlPreplannedMapArea() override;

    // The shared form keeps the core alive beyond this wrapper; the raw accessor below does not.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PreplannedMapAreaImpl *rtPreplannedMapAreaImpl() const { return m_area.get(); }
    std::shared_ptr<QGVImpl::PreplannedMapAreaImpl> rtPreplannedMapAreaImplSP() const { return m_area; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    // Returns the id to pass to cancelTask, or the invalid id when a request is already in
    // progress.
    Q_INVOKABLE Q_REVISION(3) QString contentItems();
    Q_INVOKABLE Q_REVISION(3) bool cancelTask(const QString &taskId) override;
    void emitLoadablePropertiesChanged() override;
    // Gives code that holds only an interface base the QObject behind it.
    QObject *qobject() override { return this; }
    QmlEnums::LoadStatus loadStatus() const override;

    QmlGeometry *areaOfInterest() const;
    QmlPortalItem *portalItem() const;
    void setPortalItem(QmlPortalItem *portalItem);
    QmlEnums::TaskStatus contentItemsStatus() const { return m_contentItemsStatus; }
    QmlImmutablePortalItemListModel *contentItemsResult();
    QmlError *loadError() const;

signals:
    void portalItemChanged();
    Q_REVISION(3) void contentItemsStatusChanged();
    void loadErrorChanged();
    void loadStatusChanged();

private:
    // Called once, from the constructor both creation paths end in; a second call would make each
    // completion run twice.
    void connectArea();

    std::shared_ptr<QGVImpl::PreplannedMapAreaImpl> m_area;
    // A QObject child of this area and deleted with it; null until the first read of
    // contentItemsResult or the first completion.
    QmlImmutablePortalItemListModel *m_contentModel = nullptr;
    // Belongs to this wrapper, not to the core. contentItems tests it to refuse overlapping
    // requests and passes its address to the task tracking.
    QmlEnums::TaskStatus m_contentItemsStatus = QmlEnums::TaskStatus::TaskStatusReady;
};
