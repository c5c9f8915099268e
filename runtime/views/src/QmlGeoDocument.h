#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlListProperty>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace QGVImpl {
class BookmarkListImpl;
class ItemImpl;
} // namespace QGVImpl

class QmlBasemap;
class QmlBookmark;
class QmlBookmarkListModel;
class QmlError;
class QmlFeatureTableListModel;
class QmlLayer;
class QmlLayerListModel;
class QmlLegendInfoListModel;
class QmlLoadSettings;
class QmlSpatialReference;
class QmlTerrikFeatureTable;
class QmlTerrikItem;
class QmlViewpoint;

// What a map and a scene document share: the implementation object and its load signals, the content parked
// while QML builds the document, and the properties both expose. Wrapper derives from it (and from
// QmlObject); its own signals are emitted through it. Defined for QmlMap and QmlScene only.
template<typename Wrapper, typename Impl>
class QmlGeoDocument
{
public:
    QmlError *loadError() const;
    QmlBasemap *basemap() const;
    void setBasemap(QmlBasemap *basemap);
    QUrl initUrl() const { return m_initUrl; }
    QmlTerrikItem *item() const;
    QmlViewpoint *initialViewpoint() const;
    void setInitialViewpoint(QmlViewpoint *viewpoint);
    QmlLayerListModel *operationalLayers();
    QmlFeatureTableListModel *tables();
    QmlSpatialReference *spatialReference() const;
    QmlLoadSettings *loadSettings() const;
    void setLoadSettings(QmlLoadSettings *settings);
    QString version() const;
    QmlLegendInfoListModel *legendInfos();
    bool autoFetchLegendInfos() const;
    void setAutoFetchLegendInfos(bool autoFetch);

protected:
    explicit QmlGeoDocument(const std::shared_ptr<Impl> &impl);
    ~QmlGeoDocument();

    // Drops the connections to the previous implementation and follows the current one's load and basemap.
    void connectDocument();
    // Takes impl in place of the current implementation and announces the change (nothing for null).
    void recreateImpl(const std::shared_ptr<Impl> &impl);

    // The item part of completion: a parked item is set unless the document loads already (then refused).
    // False when no item was parked.
    bool setParkedItem(const char *function, const QString &refusal);
    // After a parked item: the parked initUrl is dropped and it and a parked basemap are logged as ignored.
    void ignoreForParkedItem();
    void assignItem(QmlTerrikItem *item, const char *function, const QString &refusal);
    // A new document from url, refused while loaded or loading; parked while QML builds the document.
    void assignInitUrl(const QUrl &url, const char *function, const QString &refusal);

    // Declared layers join the list in order; a feature layer still without a table joins once it has one.
    void addInitLayers(const char *function);
    // Declared tables join the table list in order.
    void addInitTables(const char *function);
    // Declared bookmarks join the bookmarks; with function, logged under it and only when there are any.
    void addInitBookmarks(const char *function);
    // The bookmarks model, made on first need; onUnsupported runs for each viewpoint the list refuses.
    QmlBookmarkListModel *bookmarkModel(const std::function<void()> &onUnsupported);

    // The declared children: the kinds both documents take, then Wrapper::appendOwnDeclared for the rest.
    QQmlListProperty<QObject> declaredObjects();

    std::shared_ptr<Impl> m_impl;
    // Dropped when the implementation is replaced.
    QList<QMetaObject::Connection> m_implConnections;
    QUrl m_initUrl;
    QList<QmlLayer *> m_parkedLayers;
    QmlBasemap *m_parkedBasemap = nullptr;
    QList<QmlBookmark *> m_parkedBookmarks;
    QList<QmlTerrikFeatureTable *> m_parkedTables;

private:
    Wrapper *wrapper() { return static_cast<Wrapper *>(this); }
    const Wrapper *wrapper() const { return static_cast<const Wrapper *>(this); }
    static void appendDeclared(QQmlListProperty<QObject> *list, QObject *object);
    // A declared child of a listed kind: parked while QML builds the document, else added at once.
    template<typename T, typename Add>
    void declareListed(QList<T *> &parked, T *object, const Add &add);
    // The parked children of one kind, when there are any: logged under function as n of what, then handed
    // to add with their declaration index, in order.
    template<typename T, typename Add>
    void addParked(QList<T *> &parked, const char *function, const char *what, const Add &add);
    QMetaObject::Connection connectUnsupportedBookmarks(QGVImpl::BookmarkListImpl *list);

    QmlLayerListModel *m_operationalLayers = nullptr;
    QmlBookmarkListModel *m_bookmarks = nullptr;
    QmlFeatureTableListModel *m_tables = nullptr;
    QPointer<QmlLegendInfoListModel> m_legendInfos;
    std::shared_ptr<QGVImpl::ItemImpl> m_parkedItem;
    QMetaObject::Connection m_viewpointConnection;
    QMetaObject::Connection m_itemConnection;
    std::function<void()> m_onUnsupportedBookmark;
    QMetaObject::Connection m_bookmarkConnection;
};
