/*
 * Puts a QML-facing map object over a shared MapImpl that holds the document itself. Reads such as
 * scales, JSON and load state go straight to it, and setters write to it and then signal. Content
 * declared in QML is parked first and applied in componentComplete. Setting JSON or a spatial
 * reference swaps in a whole new implementation through recreateMapImpl. Both kinds of save put
 * m_saveStatus in progress, and the completion handler from connectImpl ends that state, which
 * lets the next save start.
 */
#include "QmlMap.h"

#include "BasemapImpl.h"
#include "BookmarkListImpl.h"
#include "ErrorImpl.h"
#include "LayerListImpl.h"
#include "LoadSettingsImpl.h"
#include "MapImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlBasemap.h"
#include "QmlBookmark.h"
#include "QmlBookmarkListModel.h"
#include "QmlError.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureTableListModel.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlLegendInfoListModel.h"
#include "QmlLoadSettings.h"
#include "QmlPortal.h"
#include "QmlPortalFolder.h"
#include "QmlSpatialReference.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "QmlTransportationNetworkDataset.h"
#include "QmlViewpoint.h"
#include "QmlViewpointFactory.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"
#include "ViewpointImpl.h"

#include <QBuffer>
#include <QImage>

#include <cmath>

namespace {

// qFuzzyCompare is relative and cannot match zero against a near-zero value, so both sides are
// shifted by 1.0: 0 and 1e-13 then compare as equal. At a scale of 50000 a difference of
// 0.00000001 still counts as equal.
bool mapScaleEqual(double a, double b)
{
    // A NaN scale never counts as equal.
    return !std::isnan(a) && !std::isnan(b) && qFuzzyCompare(1.0 + a, 1.0 + b);
}

} // namespace

QmlMap::QmlMap(QObject *parent)
    : QmlMap(std::make_shared<QGVImpl::MapImpl>(), parent)
{ }

QmlMap::QmlMap(const std::shared_ptr<QGVImpl::MapImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , QmlGeoDocument(impl)
{
    m_impl->setOuter(this);
    connectImpl();
}

QmlMap::~QmlMap() = default;

// The connections are made from the object m_impl holds at the time, so a replaced implementation
// needs this run again for the new one.
void QmlMap::connectImpl()
{
    connectDocument();
    // The task id can be ignored because save and saveAs refuse to start while another save is in
    // progress. The status does not tell which of the two finished.
    const auto saved = [this](const QUuid &, bool success) {
        m_saveStatus
            = success ? QmlEnums::TaskStatus::TaskStatusCompleted : QmlEnums::TaskStatus::TaskStatusErrored;
        emit saveStatusChanged();
    };
    m_implConnections.append(connect(m_impl.get(), &QGVImpl::MapImpl::saveCompleted, this, saved));
    m_implConnections.append(connect(m_impl.get(), &QGVImpl::MapImpl::saveAsCompleted, this, saved));
    connectSignals();
}

// Applies the parked content through one of four branches. With an initUrl, a basemap and one
// layer declared, the last branch runs: the URL is set, the layer is added and the basemap is just
// logged as ignored.
void QmlMap::componentComplete()
{
    // The base goes first because the setters below must find isInstantiating() false; otherwise
    // setSpatialReference would park its argument again instead of applying it.
    QmlObject::componentComplete();
    const char *addLayers = "void QmlMap::addInitLayers()";
    // This call both applies a parked item and selects the branch, so it has to be evaluated
    // before the other conditions.
    if (setParkedItem("void QmlMap::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set the Item on the map after it's loaded"))) {
        addInitLayers(addLayers);
        ignoreForParkedItem();
        if (m_parkedSpatialReference)
            qCDebug(QML_MAP).noquote() << "Warning:  SpatialReference ignored.  Item takes precedence.";
    } else if (m_initUrl.isEmpty() && (m_parkedBasemap || !m_parkedLayers.isEmpty())) {
        // Parked layers alone are enough to enter this branch, so the basemap can still be null
        // here.
        if (m_parkedBasemap)
            setBasemap(m_parkedBasemap);
        addInitLayers(addLayers);
        if (m_parkedSpatialReference) {
            qCDebug(QML_MAP).noquote()
                << "Warning:  SpatialReference ignored.  Basemap and/or operational layers takes precedence.";
        }
    } else if (m_initUrl.isEmpty()) {
        // There are no layers to add in this branch: the condition before it has already shown
        // m_parkedLayers to be empty.
        if (m_parkedSpatialReference)
            setSpatialReference(m_parkedSpatialReference);
    } else {
        setInitUrl(m_initUrl);
        addInitLayers(addLayers);
        if (m_parkedBasemap)
            qCDebug(QML_MAP).noquote() << "Warning:  Basemap ignored.  PortalItem takes precedence.";
        if (m_parkedSpatialReference)
            qCDebug(QML_MAP).noquote() << "Warning:  SpatialReference ignored.  PortalItem takes precedence.";
    }
    // Tables and bookmarks are added whichever branch ran, so they combine with an item or a URL
    // instead of yielding to it.
    addInitTables("void QmlMap::addInitTables()");
    addInitBookmarks(nullptr);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlMap::rtObjectImplSP() const
{
    return m_impl;
}

void QmlMap::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlMap::load()
{
    m_impl->load();
}

void QmlMap::retryLoad()
{
    m_impl->retryLoad();
}

QString QmlMap::toJsonString() const
{
    return m_impl->toJson();
}

QJsonObject QmlMap::unknownJsonObj() const
{
    return m_impl->unknownJson();
}

QJsonObject QmlMap::unsupportedJsonObj() const
{
    return m_impl->unsupportedJson();
}

// Replaces the whole implementation instead of editing the current one. Unlike
// setSpatialReference, nothing here checks the load state, so a loaded map takes new JSON too.
void QmlMap::setJson(const QJsonValue &json)
{
    auto impl = QGVImpl::MapImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!impl) {
        // Unreadable text leaves the map as it was.
        setError(errorWithMessage(QStringLiteral("Not a map document")));
        return;
    }
    recreateMapImpl(impl);
}

// The signals go out without comparing old and new values, so a binding may re-evaluate to the
// same result.
void QmlMap::emitLoadablePropertiesChanged()
{
    emit spatialReferenceChanged();
    emit basemapChanged();
    emit operationalLayersChanged();
    emit bookmarksChanged();
    emit versionChanged();
    emit minScaleChanged();
    emit maxScaleChanged();
    emit legendInfosChanged();
    emit initialViewpointChanged();
    emit tablesChanged();
}

QmlEnums::LoadStatus QmlMap::loadStatus() const
{
    // The cast does no mapping, so both enums must keep the same numeric values.
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

int QmlMap::listCount(QQmlListProperty<QmlMap> *list)
{
    const auto *maps = static_cast<const QList<std::shared_ptr<QGVImpl::MapImpl>> *>(list->data);
    return maps ? maps->size() : 0;
}

QmlMap *QmlMap::listAt(QQmlListProperty<QmlMap> *list, int index)
{
    const auto *maps = static_cast<const QList<std::shared_ptr<QGVImpl::MapImpl>> *>(list->data);
    // With two maps in the list, an index of -1 or 2 gives null instead of reaching QList::at,
    // which requires a valid index.
    if (!maps || index < 0 || index >= maps->size())
        return nullptr;
    return CreateModeOneToOne::wrapperFor<QmlMap>(maps->at(index));
}

// A resource URL such as "qrc:/img/a.png" becomes ":/img/a.png", the form QImage opens. The work
// is done synchronously on the calling thread.
QByteArray QmlMap::thumbnailBytes(const QUrl &localThumbnailImage)
{
    QString path;
    if (localThumbnailImage.isLocalFile())
        path = localThumbnailImage.toLocalFile();
    else if (localThumbnailImage.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        path = QLatin1Char(':') + localThumbnailImage.path();
    // An empty URL or another scheme, such as "https", ends here without a debug line; the line
    // below is for a path that yields no image.
    if (path.isEmpty())
        return QByteArray();
    const QImage image(path);
    if (image.isNull()) {
        qCDebug(QML_MAP) << Q_FUNC_INFO << "No readable thumbnail image at" << localThumbnailImage;
        return QByteArray();
    }
    // The image is encoded again whatever its source format, so a JPEG thumbnail is also handed on
    // as PNG.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void QmlMap::setInitUrl(const QUrl &url)
{
    assignInitUrl(url, "void QmlMap::setInitUrl(const QUrl&)",
        QStringLiteral("Cannot set the initUrl on the map after it's loaded"));
}

QmlBookmarkListModel *QmlMap::bookmarks()
{
    // The callback both logs the message and sets it as the map's error, so QML code can see it as
    // well.
    return bookmarkModel([this] {
        const QString message
            = QStringLiteral("Warning: Only ViewpointExtent viewpoints are supported in Map Bookmarks");
        qCDebug(QML_MAP).noquote() << message;
        setError(errorWithMessage(message));
    });
}

// While the component is being created the reference is just remembered, and a later one replaces
// an earlier one. Afterwards it is accepted as long as the map has no reference yet and is neither
// loaded nor loading.
void QmlMap::setSpatialReference(QmlSpatialReference *spatialReference)
{
    if (!spatialReference)
        return;
    if (isInstantiating()) {
        m_parkedSpatialReference = spatialReference;
        return;
    }
    const auto current = m_impl->spatialReference();
    // An empty reference counts as none, so it does not block a first real one.
    if ((current && !current->isEmpty()) || isLoadedOrLoading()) {
        setRefusal(QML_MAP(), "void QmlMap::setSpatialReference(QmlSpatialReference*)",
            QStringLiteral("Cannot set the SpatialReference on the map after it's been set"));
        return;
    }
    // The reference goes in through the MapImpl constructor, which is why setting it means a new
    // implementation.
    recreateMapImpl(std::make_shared<QGVImpl::MapImpl>(spatialReference->rtSpatialReferenceImplSP()));
    emit spatialReferenceChanged();
}

void QmlMap::setItem(QmlTerrikItem *item)
{
    // The signature and message match those given to setParkedItem in componentComplete, so a
    // refusal reads the same for a declared item and a later one.
    assignItem(item, "void QmlMap::setItem(QmlTerrikItem*)",
        QStringLiteral("Cannot set the Item on the map after it's loaded"));
}

double QmlMap::minScale() const
{
    return m_impl->minScale();
}

void QmlMap::setMinScale(double scale)
{
    // Compared with the implementation's value, as no copy is kept here. A NaN never matches, so
    // it is passed on and signalled each time.
    if (mapScaleEqual(scale, m_impl->minScale()))
        return;
    m_impl->setMinScale(scale);
    emit minScaleChanged();
}

double QmlMap::maxScale() const
{
    return m_impl->maxScale();
}

void QmlMap::setMaxScale(double scale)
{
    if (mapScaleEqual(scale, m_impl->maxScale()))
        return;
    m_impl->setMaxScale(scale);
    emit maxScaleChanged();
}

void QmlMap::save(bool forceSaveToSupportedVersion)
{
    if (m_saveStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_MAP(), "void QmlMap::save(bool)",
            QStringLiteral(
                "There is a save operation currently in progress.Please try again after the current "
                "operation completes."));
        return;
    }
    // Set before the call so that a completion delivered during save() is not overwritten with the
    // in-progress state.
    m_saveStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
    m_impl->save(forceSaveToSupportedVersion);
    emit saveStatusChanged();
}

void QmlMap::saveAs(QmlPortal *portal, const QString &title, const QStringList &tags,
    bool forceSaveToSupportedVersion, QmlPortalFolder *folder, const QString &description,
    const QUrl &localThumbnailImage)
{
    // A null portal returns silently, with the save status untouched.
    if (!portal)
        return;
    if (m_saveStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_MAP(),
            "void QmlMap::saveAs(QmlPortal*, const QString&, const QStringList&, bool, QmlPortalFolder*, "
            "const "
            "QString&, const QUrl&)",
            QStringLiteral(
                "There is a save operation currently in progress.Please try again after the current "
                "operation completes."));
        return;
    }
    m_saveStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
    // The folder is optional and goes on as null when absent. An unreadable thumbnail does not
    // stop the save; it is passed on as empty bytes.
    m_impl->saveAs(portal->rtPortalImplSP(), title, tags, forceSaveToSupportedVersion,
        folder ? folder->rtPortalFolderImplSP() : nullptr, description, thumbnailBytes(localThumbnailImage));
    emit saveStatusChanged();
}

QQmlListProperty<QmlTransportationNetworkDataset> QmlMap::transportationNetworks()
{
    // While the list is empty each read asks the implementation again; once it has an entry the
    // stored list is used.
    if (m_networks.isEmpty())
        m_networks = m_impl->transportationNetworks();
    // The property points at m_networks itself, so it must not be used after the map is destroyed.
    return QQmlListProperty<QmlTransportationNetworkDataset>(this, &m_networks,
        &QmlTransportationNetworkDataset::listCount, &QmlTransportationNetworkDataset::listAt);
}

// Handles the one declared type specific to this class, and ignores other objects. During creation
// setSpatialReference parks the object, so declaration order does not matter.
void QmlMap::appendOwnDeclared(QObject *object)
{
    if (auto *spatialReference = qobject_cast<QmlSpatialReference *>(object))
        setSpatialReference(spatialReference);
}
