/*
 * Shows a core list of bookmarks to QML with the name as the single role. Edits pass the
 * bookmark's core object to the frame, which keeps the rows and signals the change. Wrappers are
 * not shared between callers: get makes one for the script engine, and wrapperForRow makes a
 * short-lived one through which roleValue and writeRole reach the bookmark.
 */
#include "QmlBookmarkListModel.h"

#include "QmlBookmark.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"

QmlBookmarkListModel::QmlBookmarkListModel(
    const std::shared_ptr<QGVImpl::BookmarkListImpl> &list, QObject *parent)
    : QmlCoreListModel(
        list, &QGVImpl::BookmarkListImpl::bookmarkAdded, &QGVImpl::BookmarkListImpl::bookmarkRemoved, parent)
{
    addRole(NameRole, "name");
}

QmlBookmarkListModel::~QmlBookmarkListModel() = default;

void QmlBookmarkListModel::append(QmlBookmark *bookmark)
{
    if (bookmark)
        appendElement(bookmark->rtBookmarkImplSP());
}

void QmlBookmarkListModel::clear()
{
    clearElements();
}

QmlBookmark *QmlBookmarkListModel::get(int index) const
{
    return javaScriptOwned<QmlBookmark>(elementAt(index));
}

void QmlBookmarkListModel::insert(int index, QmlBookmark *bookmark)
{
    // With two rows, index 2 appends and index 3 does nothing.
    if (bookmark)
        insertElement(index, bookmark->rtBookmarkImplSP());
}

void QmlBookmarkListModel::move(int from, int to)
{
    // With four rows, move(1, 3) leaves the bookmark at row 3; the frame tells Qt destination 4,
    // the row it lands before.
    moveElement(from, to);
}

void QmlBookmarkListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlBookmarkListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlBookmarkListModel::contains(QmlBookmark *bookmark) const
{
    // The core object is looked up, not the wrapper.
    return bookmark && containsElement(bookmark->rtBookmarkImplSP());
}

void QmlBookmarkListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlBookmarkListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlBookmarkListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QObject *QmlBookmarkListModel::element(int row) const
{
    return get(row);
}

QObject *QmlBookmarkListModel::wrapperForRow(int row, bool &created) const
{
    // Bookmark wrappers are plain: one is made for the call and deleted after it.
    const auto bookmark = elementAt(row);
    // False goes with a null result, so the caller then has nothing to delete.
    created = bookmark != nullptr;
    return bookmark ? new QmlBookmark(bookmark, nullptr) : nullptr;
}

QVariant QmlBookmarkListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *bookmark = static_cast<QmlBookmark *>(wrapper);
    switch (role) {
    case NameRole:
        return bookmark->name();
    default:
        return QVariant();
    }
}

void QmlBookmarkListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *bookmark = static_cast<QmlBookmark *>(wrapper);
    // Setting comes before roleChanged, so a view that reads the row in answer gets the new name;
    // an equal name causes no signal.
    if (role == NameRole && value.toString() != bookmark->name()) {
        bookmark->setName(value.toString());
        roleChanged(index, role);
    }
}
