/*
 * Presents a core list of portal items to QML, one role per item property, and turns the core
 * list's own notices into dataChanged so that views refresh single rows. The list comes with the
 * constructor or later through updatePortalItems(), and both ways end in followItems(), which
 * connects the notices. Edits pass the core item behind a wrapper to the helpers of
 * QmlCoreListModel. Reads go from wrapperForRow() through getInternal() to roleValue(), and they
 * share the item's single registered wrapper with get().
 */
#include "QmlPortalItemListModel.h"

#include "CreateModeOneToOne.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlPortalItem.h"
#include "QmlSpatialReference.h"

// Delegates with a null list, so the roles are registered at once while followItems() finds
// nothing to connect. updatePortalItems() makes the connections later.
QmlPortalItemListModel::QmlPortalItemListModel(QObject *parent)
    : QmlPortalItemListModel(nullptr, parent)
{ }

QmlPortalItemListModel::QmlPortalItemListModel(
    const std::shared_ptr<QGVImpl::PortalItemListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalItemListImpl::portalItemAdded,
        &QGVImpl::PortalItemListImpl::portalItemRemoved, parent)
{
    signalAsSequence(false);
    followItems();
    setupRoles();
}

QmlPortalItemListModel::~QmlPortalItemListModel() = default;

void QmlPortalItemListModel::setupRoles()
{
    // Role numbers follow the enum, from "url" at 257 (Qt::UserRole is 256) to "thumbnailUrl" at
    // 284. A new property needs three matching entries: the enum, a name here and a case in
    // roleValue().
    addRole(UrlRole, "url");
    addRole(ItemIdRole, "itemId");
    addRole(AccessRole, "access");
    addRole(AccessAndUseConstraintsHtmlRole, "accessAndUseConstraintsHtml");
    addRole(AverageRatingRole, "averageRating");
    addRole(CommentCountRole, "commentCount");
    addRole(CommentsEnabledRole, "commentsEnabled");
    addRole(CultureRole, "culture");
    addRole(FolderIdRole, "folderId");
    addRole(NameRole, "name");
    addRole(OwnerRole, "owner");
    addRole(RatingCountRole, "ratingCount");
    addRole(ServiceUrlRole, "serviceUrl");
    addRole(SizeRole, "size");
    addRole(TypeRole, "type");
    addRole(TypeKeywordsRole, "typeKeywords");
    addRole(TypeNameRole, "typeName");
    addRole(ViewCountRole, "viewCount");
    addRole(DescriptionRole, "description");
    addRole(ExtentRole, "extent");
    addRole(SnippetRole, "snippet");
    addRole(TitleRole, "title");
    addRole(AccessInformationRole, "accessInformation");
    addRole(TagsRole, "tags");
    addRole(CreatedRole, "created");
    addRole(ModifiedRole, "modified");
    addRole(SpatialReferenceRole, "spatialReference");
    addRole(ThumbnailUrlRole, "thumbnailUrl");
}

// A finished load may change any role; a new thumbnail only its own.
void QmlPortalItemListModel::followItems()
{
    const auto list = coreList();
    if (!list)
        return;
    // The row number comes from the core list, so it is checked against the model's present row
    // count: with two rows, 0 and 1 are passed on and 2 is dropped. Naming the one role lets views
    // leave the other cells alone. With this as the context object, Qt ends the connection when
    // the model is destroyed.
    connect(list.get(), &QGVImpl::PortalItemListImpl::thumbnailUrlChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row), index(row), { ThumbnailUrlRole });
    });
    connect(list.get(), &QGVImpl::PortalItemListImpl::portalItemLoaded, this, [this](int row) {
        // To Qt an empty role list means that every role may have changed, so views read the whole
        // row again.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row), index(row), {});
    });
}

void QmlPortalItemListModel::updatePortalItems(const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list)
{
    // The model never edits a list it was handed as read-only: only the immutable model, which offers no
    // edits, hands one over.
    replaceList(std::const_pointer_cast<QGVImpl::PortalItemListImpl>(list));
    // This must come after replaceList(), because followItems() connects to whatever coreList()
    // returns at that moment. Without it, later loads and thumbnails of the new list would not
    // refresh any row. A null list is accepted and simply leaves nothing to follow.
    followItems();
}

void QmlPortalItemListModel::append(QmlPortalItem *portalItem)
{
    if (portalItem)
        appendElement(portalItem->rtPortalItemImplSP());
}

void QmlPortalItemListModel::clear()
{
    clearElements();
}

QmlPortalItem *QmlPortalItemListModel::get(int index) const
{
    // Repeated calls for one item give the same object while its wrapper lives, so state and
    // connections that a script puts on it are found again.
    return CreateModeOneToOne::wrapperFor<QmlPortalItem>(elementAt(index));
}

void QmlPortalItemListModel::insert(int index, QmlPortalItem *portalItem)
{
    if (portalItem)
        insertElement(index, portalItem->rtPortalItemImplSP());
}

void QmlPortalItemListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlPortalItemListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlPortalItemListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlPortalItemListModel::contains(QmlPortalItem *portalItem) const
{
    // The null test comes first, so a null argument gives false and is not dereferenced.
    return portalItem && containsElement(portalItem->rtPortalItemImplSP());
}

void QmlPortalItemListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlPortalItemListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlPortalItemListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QmlPortalItem *QmlPortalItemListModel::getInternal(int index, bool &created) const
{
    created = false;
    // Checked before elementAt(), so a model still waiting for its list answers null with created
    // false, and the caller has nothing to delete.
    if (!hasList())
        return nullptr;
    // The lambda uses the same wrapperFor() as get(). A plain new wrapper here would break the
    // rule of one wrapper per item whenever a row is read before a script asks for the item.
    return oneToOneWrapper<QmlPortalItem>(
        elementAt(index),
        [](const Element &impl) { return CreateModeOneToOne::wrapperFor<QmlPortalItem>(impl); }, created);
}

QObject *QmlPortalItemListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPortalItemListModel::wrapperForRow(int row, bool &created) const
{
    return getInternal(row, created);
}

QVariant QmlPortalItemListModel::roleValue(QObject *wrapper, int role) const
{
    // Unchecked cast: the wrapper must be the non-null QmlPortalItem that getInternal() gave for
    // the row.
    const auto *item = static_cast<QmlPortalItem *>(wrapper);
    switch (role) {
    case UrlRole:
        return item->url();
    case ItemIdRole:
        return item->itemId();
    case AccessRole:
        // Enum values are passed as plain integers, so a delegate compares this role with a
        // number, not with text; the type role works the same way.
        return static_cast<int>(item->access());
    case AccessAndUseConstraintsHtmlRole:
        return item->accessAndUseConstraintsHtml();
    case AverageRatingRole:
        return item->averageRating();
    case CommentCountRole:
        return item->commentCount();
    case CommentsEnabledRole:
        return item->commentsEnabled();
    case CultureRole:
        return item->culture();
    case FolderIdRole:
        return item->folderId();
    case NameRole:
        return item->name();
    case OwnerRole:
        return item->owner();
    case RatingCountRole:
        return item->ratingCount();
    case ServiceUrlRole:
        return item->serviceUrl();
    case SizeRole:
        return item->size();
    case TypeRole:
        return static_cast<int>(item->type());
    case TypeKeywordsRole:
        return item->typeKeywords();
    case TypeNameRole:
        return item->typeName();
    case ViewCountRole:
        return item->viewCount();
    case DescriptionRole:
        return item->description();
    // The value wrappers are the script engine's and outlive the item wrapper they were read from.
    case ExtentRole:
        // QVariant does not convert from an object pointer by itself; fromValue() stores it with
        // its pointer type, so QML receives an object and not a bare address.
        return QVariant::fromValue(item->extent());
    case SnippetRole:
        return item->snippet();
    case TitleRole:
        return item->title();
    case AccessInformationRole:
        return item->accessInformation();
    case TagsRole:
        return item->tags();
    case CreatedRole:
        return item->created();
    case ModifiedRole:
        return item->modified();
    case SpatialReferenceRole:
        return QVariant::fromValue(item->spatialReference());
    case ThumbnailUrlRole:
        return item->thumbnailUrl();
    // Roles the model does not define, such as Qt::DisplayRole, give an invalid value.
    default:
        return QVariant();
    }
}

bool QmlPortalItemListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Qt's base version changes nothing and returns false, so an assignment to a role from a view
    // or delegate leaves the item as it was.
    return QAbstractListModel::setData(index, value, role);
}

void QmlPortalItemListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
