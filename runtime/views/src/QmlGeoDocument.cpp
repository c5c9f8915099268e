/*
 * Implements what map and scene documents have in common, as a template that calls into the
 * deriving wrapper for signals and load state. While QML still builds the document, declared
 * layers, tables and bookmarks, a basemap, an item and an initUrl are parked in members; the
 * completion helpers later hand the parked lists and the item to the core object. After that,
 * setters write to m_impl directly. List models are made on first read and kept. When recreateImpl
 * swaps the core object, it points the existing models at the new one, so a swap has to go through
 * it.
 */
#include "QmlGeoDocument.h"

#include "BasemapImpl.h"
#include "BookmarkListImpl.h"
#include "ErrorImpl.h"
#include "FeatureTableListImpl.h"
#include "LayerListImpl.h"
#include "LoadSettingsImpl.h"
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
#include "QmlLoadableHelper.h"
#include "QmlMap.h"
#include "QmlScene.h"
#include "QmlSpatialReference.h"
#include "QmlTerrikFeatureTable.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "QmlViewpoint.h"
#include "QmlViewpointFactory.h"
#include "SceneImpl.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"
#include "ViewpointImpl.h"

#include <utility>

namespace {

// A model over one of the implementation's lists, made on first read with the document as its parent.
template<typename Model, typename Slot, typename List>
Model *modelOnce(Slot &slot, const List &list, QObject *parent)
{
    // The slot is tested on each call, so a model that exists is returned and the list argument is
    // then ignored; moving a model to another list is the work of recreateImpl.
    if (!slot)
        slot = new Model(list, parent);
    return slot;
}

} // namespace

// A null impl is replaced by a default one, and recreateImpl turns null away, so m_impl is never
// empty and the methods below use it unchecked.
template<typename Wrapper, typename Impl>
QmlGeoDocument<Wrapper, Impl>::QmlGeoDocument(const std::shared_ptr<Impl> &impl)
    : m_impl(impl ? impl : std::make_shared<Impl>())
{ }

template<typename Wrapper, typename Impl>
QmlGeoDocument<Wrapper, Impl>::~QmlGeoDocument()
{
    // Both slots capture this and write to its members. They are cut here because the wrapper's
    // QObject part, which would otherwise end them, can be destroyed after this part.
    QObject::disconnect(m_viewpointConnection);
    QObject::disconnect(m_itemConnection);
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::connectDocument()
{
    // Cutting the old connections first keeps a replaced core object from signalling through the
    // wrapper, and makes a second call harmless: the signals are not delivered twice.
    for (const auto &connection : qAsConst(m_implConnections))
        QObject::disconnect(connection);
    m_implConnections.clear();
    // The signal is named through MapImpl for scenes too, which works because SceneImpl derives
    // from it.
    m_implConnections.append(QObject::connect(
        m_impl.get(), &QGVImpl::MapImpl::basemapChanged, wrapper(), &Wrapper::basemapChanged));
    m_implConnections.append(QmlLoadableHelper::connectLoadableSignals(wrapper(), m_impl.get()));
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::recreateImpl(const std::shared_ptr<Impl> &impl)
{
    if (!impl)
        return;
    // The legend setting is the app's, not the document's: the new document fetches its legend as the old
    // did.
    const bool autoFetchLegend = m_impl->autoFetchLegendInfos();
    // The legend flag had to be read before this line, as the assignment may release the last
    // reference to the old core object.
    m_impl = impl;
    m_impl->setOuter(wrapper());
    m_impl->setAutoFetchLegendInfos(autoFetchLegend);
    // Connections come before the models and objectChanged, so whoever reacts to the change finds
    // the wrapper already following the new object.
    wrapper()->connectImpl();
    // Models already handed out show the new document, so edits through them are not lost on the old one.
    if (m_operationalLayers)
        m_operationalLayers->followCoreList(m_impl->operationalLayers());
    if (m_tables)
        m_tables->followCoreList(m_impl->tables());
    // Bookmarks need more than the other lists: the refusal signal comes from the core list
    // itself, so its connection has to move along with the model. A null list leaves nothing
    // connected.
    if (m_bookmarks) {
        QObject::disconnect(m_bookmarkConnection);
        const auto list = m_impl->bookmarks();
        if (list)
            m_bookmarkConnection = connectUnsupportedBookmarks(list.get());
        m_bookmarks->followCoreList(list);
    }
    if (m_legendInfos)
        m_legendInfos->followCoreList(m_impl->legendInfos());
    // Sent last, when the core object, connections and models all agree.
    emit wrapper()->objectChanged();
}

// True means that an item was parked, not that it was set: a refused item gives true as well. The
// exchange empties the slot first, so a second call returns false.
template<typename Wrapper, typename Impl>
bool QmlGeoDocument<Wrapper, Impl>::setParkedItem(const char *function, const QString &refusal)
{
    if (!m_parkedItem)
        return false;
    const auto item = std::exchange(m_parkedItem, nullptr);
    // This connection refreshes m_parkedItem whenever the item changes. Left in place, it would
    // park an item again after completion.
    QObject::disconnect(m_itemConnection);
    if (wrapper()->isLoadedOrLoading()) {
        wrapper()->setRefusal(QML_MAP(), function, refusal);
    } else {
        m_impl->setItem(item);
        emit wrapper()->itemChanged();
    }
    return true;
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::ignoreForParkedItem()
{
    // Clearing the address makes initUrl() read empty, in line with a document whose content comes
    // from the item.
    if (!m_initUrl.isEmpty()) {
        qCDebug(QML_MAP).noquote() << "Warning:  initUrl ignored.  Item takes precedence.";
        m_initUrl.clear();
    }
    if (m_parkedBasemap)
        qCDebug(QML_MAP).noquote() << "Warning:  Basemap ignored.  Item takes precedence.";
}

template<typename Wrapper, typename Impl>
template<typename T, typename Add>
void QmlGeoDocument<Wrapper, Impl>::declareListed(QList<T *> &parked, T *object, const Add &add)
{
    // The caller's add runs at once or not at all; a parked object is added later by the addInit
    // method of its kind, which brings its own add.
    if (wrapper()->isInstantiating())
        parked.append(object);
    else
        add(object);
}

template<typename Wrapper, typename Impl>
template<typename T, typename Add>
void QmlGeoDocument<Wrapper, Impl>::addParked(
    QList<T *> &parked, const char *function, const char *what, const Add &add)
{
    if (parked.isEmpty())
        return;
    qCDebug(QML_MAP) << function << "Adding" << parked.size() << what;
    // The list is emptied before the first add, so anything that add sets off sees no parked
    // objects and cannot add them twice. Three parked layers reach add with the indexes 0, 1 and
    // 2.
    const QList<T *> objects = std::exchange(parked, {});
    for (int i = 0; i < objects.size(); ++i)
        add(objects.at(i), i);
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::addInitLayers(const char *function)
{
    addParked(m_parkedLayers, function, "declared layer(s)", [this](QmlLayer *layer, int i) {
        QmlLayerListModel *layers = operationalLayers();
        auto *featureLayer = qobject_cast<QmlFeatureLayer *>(layer);
        // Layers that are ready are appended at once and do not wait for a feature layer without a
        // table. Declared A, F, B with F lacking its table first gives A, B; F kept index 1, and
        // once its table arrives it is inserted at qMin(1, 2) = 1, giving A, F, B.
        if (!featureLayer || featureLayer->featureTable()) {
            layers->append(layer);
            return;
        }
        // Waits for its table, then joins once at its declared place, as far as the list reaches.
        auto connection = std::make_shared<QMetaObject::Connection>();
        // The table may arrive much later, so the model is held weakly and checked again in the
        // slot.
        QPointer<QmlLayerListModel> model(layers);
        *connection = QObject::connect(featureLayer, &QmlFeatureLayer::featureTableChanged, wrapper(),
            [connection, model, featureLayer, i] {
                // The slot ends its own connection, which makes it run once. The handle exists
                // only after connect returns, hence the shared pointer that the lambda captures
                // beforehand.
                QObject::disconnect(*connection);
                // The layer may have been added by other means in the meantime; it must not appear
                // twice.
                if (!model || model->contains(featureLayer))
                    return;
                // The list may have become shorter than the declared index: with one row left,
                // index 3 becomes 1, the end of the list.
                model->insert(qMin(i, model->rowCount()), featureLayer);
            });
    });
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::addInitTables(const char *function)
{
    // Straight into the core's list, as the tables model may not be made yet.
    addParked(m_parkedTables, function, "declared table(s)", [this](QmlTerrikFeatureTable *table, int) {
        m_impl->tables()->append(table->rtFeatureTableImplSP());
    });
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::addInitBookmarks(const char *function)
{
    // A null function skips the early return as well as the log line, so the bookmarks model is
    // then requested even when nothing was parked.
    if (function) {
        if (m_parkedBookmarks.isEmpty())
            return;
        qCDebug(QML_MAP) << function << "Adding" << m_parkedBookmarks.size() << "declared bookmark(s)";
    }
    QmlBookmarkListModel *model = wrapper()->bookmarks();
    for (QmlBookmark *bookmark : qAsConst(m_parkedBookmarks)) {
        if (model)
            model->append(bookmark);
    }
    m_parkedBookmarks.clear();
}

template<typename Wrapper, typename Impl>
QmlBookmarkListModel *QmlGeoDocument<Wrapper, Impl>::bookmarkModel(const std::function<void()> &onUnsupported)
{
    // Once the model exists, the argument is ignored: the callback of the call that made the model
    // stays in force. A null list makes no model, so a later call tries again.
    if (m_bookmarks)
        return m_bookmarks;
    const auto list = m_impl->bookmarks();
    if (!list)
        return nullptr;
    // Must be stored before connecting, because connectUnsupportedBookmarks copies the member into
    // its slot. recreateImpl relies on the stored callback too when it connects a new list.
    m_onUnsupportedBookmark = onUnsupported;
    m_bookmarkConnection = connectUnsupportedBookmarks(list.get());
    m_bookmarks = new QmlBookmarkListModel(list, wrapper());
    return m_bookmarks;
}

template<typename Wrapper, typename Impl>
QMetaObject::Connection QmlGeoDocument<Wrapper, Impl>::connectUnsupportedBookmarks(
    QGVImpl::BookmarkListImpl *list)
{
    // The slot owns a copy of the callback, and with the wrapper as context the connection ends
    // when the wrapper is destroyed.
    return QObject::connect(list, &QGVImpl::BookmarkListImpl::unsupportedViewpoint, wrapper(),
        [onUnsupported = m_onUnsupportedBookmark](const QString &) { onUnsupported(); });
}

template<typename Wrapper, typename Impl>
QQmlListProperty<QObject> QmlGeoDocument<Wrapper, Impl>::declaredObjects()
{
    // Only appending is special: counting, indexing and clearing use the common child list, which
    // appendDeclared fills as well. The data pointer stays null, since the document is found
    // through the list's object.
    return QQmlListProperty<QObject>(wrapper(), nullptr, &QmlGeoDocument::appendDeclared,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::appendDeclared(QQmlListProperty<QObject> *list, QObject *object)
{
    // A static callback has no this, so the document is recovered from the list's owner.
    auto *document = qobject_cast<Wrapper *>(list->object);
    if (!object || !document)
        return;
    if (auto *layer = qobject_cast<QmlLayer *>(object)) {
        document->declareListed(document->m_parkedLayers, layer,
            [document](QmlLayer *declared) { document->operationalLayers()->append(declared); });
    } else if (auto *basemap = qobject_cast<QmlBasemap *>(object)) {
        // Kinds with a single place go through their setters, so of two declared basemaps the
        // later one replaces the earlier; the listed kinds accumulate instead.
        document->setBasemap(basemap);
    } else if (auto *bookmark = qobject_cast<QmlBookmark *>(object)) {
        document->declareListed(document->m_parkedBookmarks, bookmark, [document](QmlBookmark *declared) {
            if (QmlBookmarkListModel *model = document->bookmarks())
                model->append(declared);
        });
    } else if (auto *table = qobject_cast<QmlTerrikFeatureTable *>(object)) {
        document->declareListed(document->m_parkedTables, table,
            [document](QmlTerrikFeatureTable *declared) { document->tables()->append(declared); });
    } else if (auto *viewpoint = qobject_cast<QmlViewpoint *>(object)) {
        document->setInitialViewpoint(viewpoint);
    } else if (auto *item = qobject_cast<QmlTerrikItem *>(object)) {
        document->setItem(item);
    } else if (auto *settings = qobject_cast<QmlLoadSettings *>(object)) {
        document->setLoadSettings(settings);
    } else {
        // Kinds that just one of the two documents takes are left to the wrapper.
        document->appendOwnDeclared(object);
    }
    // Runs for recognised and unrecognised objects alike, so the common child list holds them all
    // in declaration order.
    QmlObject::objectAppend(list, object);
}

template<typename Wrapper, typename Impl>
QmlError *QmlGeoDocument<Wrapper, Impl>::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

template<typename Wrapper, typename Impl>
QmlBasemap *QmlGeoDocument<Wrapper, Impl>::basemap() const
{
    return CreateModeOneToOne::wrapperFor<QmlBasemap>(m_impl->basemap());
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::setBasemap(QmlBasemap *basemap)
{
    if (!basemap)
        return;
    // While QML builds the document the basemap is just remembered, as an item declared later
    // would take precedence over it.
    if (wrapper()->isInstantiating()) {
        m_parkedBasemap = basemap;
        return;
    }
    // No signal is emitted here: the core's basemapChanged is passed on by the connection made in
    // connectDocument.
    m_impl->setBasemap(basemap->rtBasemapImplSP());
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::assignInitUrl(
    const QUrl &url, const char *function, const QString &refusal)
{
    if (wrapper()->isInstantiating()) {
        m_initUrl = url;
        return;
    }
    // Checked before anything is changed, so after a refusal initUrl() still gives the earlier
    // address.
    if (QmlLoadableHelper::refuseWhenLoaded(wrapper(), QML_MAP(), function, refusal))
        return;
    m_initUrl = url;
    // The address is a constructor argument of the core object, so a new address means a new core
    // object, and recreateImpl carries over the models.
    recreateImpl(std::make_shared<Impl>(url));
    emit wrapper()->initUrlChanged();
}

template<typename Wrapper, typename Impl>
QmlTerrikItem *QmlGeoDocument<Wrapper, Impl>::item() const
{
    return QmlTerrikItemFactory::create(m_impl->item());
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::assignItem(
    QmlTerrikItem *item, const char *function, const QString &refusal)
{
    if (!item)
        return;
    if (wrapper()->isInstantiating()) {
        // Dropping the previous connection first stops an earlier item from overwriting the one
        // assigned now.
        QObject::disconnect(m_itemConnection);
        // The item's core object can change before completion, so the parked pointer is renewed on
        // objectChanged and setParkedItem uses the latest.
        m_itemConnection = QObject::connect(item, &QmlObject::objectChanged, wrapper(),
            [this, item] { m_parkedItem = item->rtTerrikItemImplSP(); });
        m_parkedItem = item->rtTerrikItemImplSP();
        return;
    }
    if (QmlLoadableHelper::refuseWhenLoaded(wrapper(), QML_MAP(), function, refusal))
        return;
    QObject::disconnect(m_itemConnection);
    // After completion, changes of the item go straight to the document. Capturing the plain item
    // pointer works because the slot runs on that item's own signal, and Qt drops the connection
    // when the item is destroyed.
    m_itemConnection = QObject::connect(item, &QmlObject::objectChanged, wrapper(), [this, item] {
        m_impl->setItem(item->rtTerrikItemImplSP());
        emit wrapper()->itemChanged();
    });
    m_impl->setItem(item->rtTerrikItemImplSP());
    emit wrapper()->itemChanged();
}

template<typename Wrapper, typename Impl>
QmlViewpoint *QmlGeoDocument<Wrapper, Impl>::initialViewpoint() const
{
    return QmlViewpointFactory::create(m_impl->initialViewpoint());
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::setInitialViewpoint(QmlViewpoint *viewpoint)
{
    if (!viewpoint)
        return;
    // The document follows one viewpoint at a time. Unlike a basemap or an item, it is written to
    // the core at once, even while QML builds the document.
    QObject::disconnect(m_viewpointConnection);
    m_viewpointConnection
        = QObject::connect(viewpoint, &QmlObject::objectChanged, wrapper(), [this, viewpoint] {
              m_impl->setInitialViewpoint(viewpoint->rtViewpointImplSP());
              emit wrapper()->initialViewpointChanged();
          });
    m_impl->setInitialViewpoint(viewpoint->rtViewpointImplSP());
    emit wrapper()->initialViewpointChanged();
}

template<typename Wrapper, typename Impl>
QmlLayerListModel *QmlGeoDocument<Wrapper, Impl>::operationalLayers()
{
    return modelOnce<QmlLayerListModel>(m_operationalLayers, m_impl->operationalLayers(), wrapper());
}

template<typename Wrapper, typename Impl>
QmlFeatureTableListModel *QmlGeoDocument<Wrapper, Impl>::tables()
{
    return modelOnce<QmlFeatureTableListModel>(m_tables, m_impl->tables(), wrapper());
}

template<typename Wrapper, typename Impl>
QmlSpatialReference *QmlGeoDocument<Wrapper, Impl>::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->spatialReference());
}

template<typename Wrapper, typename Impl>
QmlLoadSettings *QmlGeoDocument<Wrapper, Impl>::loadSettings() const
{
    return javaScriptOwned<QmlLoadSettings>(m_impl->loadSettings());
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::setLoadSettings(QmlLoadSettings *settings)
{
    // Null is accepted here, unlike in the basemap, item and viewpoint setters, and clears the
    // settings on the core object.
    m_impl->setLoadSettings(settings ? settings->rtLoadSettingsImplSP() : nullptr);
    emit wrapper()->loadSettingsChanged();
}

template<typename Wrapper, typename Impl>
QString QmlGeoDocument<Wrapper, Impl>::version() const
{
    return m_impl->version();
}

template<typename Wrapper, typename Impl>
QmlLegendInfoListModel *QmlGeoDocument<Wrapper, Impl>::legendInfos()
{
    // This slot is a QPointer, so if the model has been destroyed it reads null and a new model is
    // made.
    return modelOnce<QmlLegendInfoListModel>(m_legendInfos, m_impl->legendInfos(), wrapper());
}

template<typename Wrapper, typename Impl>
bool QmlGeoDocument<Wrapper, Impl>::autoFetchLegendInfos() const
{
    return m_impl->autoFetchLegendInfos();
}

template<typename Wrapper, typename Impl>
void QmlGeoDocument<Wrapper, Impl>::setAutoFetchLegendInfos(bool autoFetch)
{
    if (autoFetch == m_impl->autoFetchLegendInfos())
        return;
    m_impl->setAutoFetchLegendInfos(autoFetch);
    emit wrapper()->autoFetchLegendInfosChanged();
}

// The template's definitions live in this source file, so other sources can link only against the
// instantiations listed here; a further document kind needs its own line.
template class QmlGeoDocument<QmlMap, QGVImpl::MapImpl>;
template class QmlGeoDocument<QmlScene, QGVImpl::SceneImpl>;
