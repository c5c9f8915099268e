/*
 * Shows a core list of basemaps to QML as rows with roles. An edit unwraps the given basemap to
 * its core object and passes that to the frame, which announces the rows and changes the core
 * list. A read goes the other way: from the row's core pointer to the basemap's wrapper, then to
 * the value of one role. Name and URL can also be written; the item's roles are read-only here.
 */
#include "QmlBasemapListModel.h"

#include "BasemapImpl.h"
#include "ItemImpl.h"
#include "QmlBasemap.h"

#include <QDateTime>

#include <memory>

namespace {

// Serves get directly and getInternal as its factory, so both make wrappers by the same one-to-one
// route.
QmlBasemap *basemapWrapperOf(const std::shared_ptr<QGVImpl::BasemapImpl> &basemap)
{
    return CreateModeOneToOne::wrapperFor<QmlBasemap>(basemap);
}

} // namespace

QmlBasemapListModel::QmlBasemapListModel(
    const std::shared_ptr<QGVImpl::BasemapListImpl> &list, QObject *parent)
    : QmlCoreListModel(
        list, &QGVImpl::BasemapListImpl::basemapAdded, &QGVImpl::BasemapListImpl::basemapRemoved, parent)
{
    addRole(NameRole, "name");
    addRole(UrlRole, "url");
    addRole(AccessInformationRole, "accessInformation");
    addRole(CreatedRole, "created");
    addRole(DescriptionRole, "description");
    addRole(ItemIdRole, "itemId");
    addRole(TypeRole, "type");
    addRole(ModifiedRole, "modified");
    addRole(SnippetRole, "snippet");
    addRole(TagsRole, "tags");
    addRole(TitleRole, "title");
    addRole(ThumbnailUrlRole, "thumbnailUrl");
    // The roles are added before this return, so a model without a list still has its role names;
    // the connections below need a sender.
    if (!list)
        return;
    // Naming the one role spares views from reading the whole row again.
    connect(list.get(), &QGVImpl::BasemapListImpl::thumbnailUrlChanged, this,
        [this](int row) { emit dataChanged(index(row, 0), index(row, 0), { ThumbnailUrlRole }); });
    // No roles given means all of them in Qt, so views read the whole row again after a load.
    connect(list.get(), &QGVImpl::BasemapListImpl::basemapLoaded, this,
        [this](int row) { emit dataChanged(index(row, 0), index(row, 0)); });
}

QmlBasemapListModel::~QmlBasemapListModel() = default;

void QmlBasemapListModel::append(QmlBasemap *basemap)
{
    if (basemap)
        appendElement(basemap->rtBasemapImplSP());
}

void QmlBasemapListModel::clear()
{
    clearElements();
}

QmlBasemap *QmlBasemapListModel::get(int index) const
{
    return basemapWrapperOf(elementAt(index));
}

void QmlBasemapListModel::insert(int index, QmlBasemap *basemap)
{
    if (basemap)
        insertElement(index, basemap->rtBasemapImplSP());
}

void QmlBasemapListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlBasemapListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlBasemapListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlBasemapListModel::contains(QmlBasemap *basemap) const
{
    return basemap && containsElement(basemap->rtBasemapImplSP());
}

void QmlBasemapListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlBasemapListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlBasemapListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QmlBasemap *QmlBasemapListModel::getInternal(int index, bool &created) const
{
    // A live registered wrapper is looked for first; the factory runs only when there is none, and
    // created is then true.
    return oneToOneWrapper<QmlBasemap>(elementAt(index), &basemapWrapperOf, created);
}

QObject *QmlBasemapListModel::element(int row) const
{
    return get(row);
}

QObject *QmlBasemapListModel::wrapperForRow(int row, bool &created) const
{
    return getInternal(row, created);
}

QVariant QmlBasemapListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *basemap = static_cast<QmlBasemap *>(wrapper);
    // Name and URL are answered before the item is fetched, so a basemap without an item still
    // shows them.
    if (role == NameRole)
        return basemap->name();
    if (role == UrlRole)
        return basemap->url();
    // The item's values straight from the core: its wrapper may be someone else's.
    const auto item = basemap->rtBasemapImpl()->item();
    // Without an item these roles give an empty value of their own type, and TypeRole gives -1.
    switch (role) {
    case AccessInformationRole:
        return item ? item->accessInformation() : QString();
    case CreatedRole:
        return item ? item->created() : QDateTime();
    case DescriptionRole:
        return item ? item->description() : QString();
    case ItemIdRole:
        return item ? item->itemId() : QString();
    case TypeRole:
        return item ? static_cast<int>(item->itemType()) : -1;
    case ModifiedRole:
        return item ? item->modified() : QDateTime();
    case SnippetRole:
        return item ? item->snippet() : QString();
    case TagsRole:
        return item ? item->tags() : QStringList();
    case TitleRole:
        return item ? item->title() : QString();
    case ThumbnailUrlRole:
        return item ? item->thumbnailUrl() : QUrl();
    default:
        return QVariant();
    }
}

void QmlBasemapListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *basemap = static_cast<QmlBasemap *>(wrapper);
    // An equal value is neither set nor signalled. A new one is set before roleChanged, so a view
    // that reads in answer finds it; other roles change nothing.
    if (role == NameRole && value.toString() != basemap->name()) {
        basemap->setName(value.toString());
        roleChanged(index, role);
    } else if (role == UrlRole && value.toUrl() != basemap->url()) {
        basemap->setUrl(value.toUrl());
        roleChanged(index, role);
    }
}
