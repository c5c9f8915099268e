/*
 * Serves the results of a style search by switching on the role and reading the core result
 * directly, so a wrapper is made only when one row is asked for as an object, as get and forEach
 * do. The constructor names the roles and passes on late pictures as a change of that one role.
 * Editing through Qt's model interface is closed off in setData, flags and removeRows together,
 * and these three should stay in agreement.
 */
#include "QmlSymbolStyleSearchResultListModel.h"

#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSymbolStyleSearchParameters.h"

QmlSymbolStyleSearchResultListModel::QmlSymbolStyleSearchResultListModel(
    const std::shared_ptr<QGVImpl::SymbolStyleSearchResultListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::SymbolStyleSearchResultListImpl::searchResultAdded,
        &QGVImpl::SymbolStyleSearchResultListImpl::searchResultRemoved, parent)
{
    // A new role needs its name here and a case in data; without the case its value is an invalid
    // QVariant.
    addRole(CategoryRole, "category");
    addRole(KeyRole, "key");
    addRole(NameRole, "name");
    addRole(SymbolClassRole, "symbolClass");
    addRole(TagsRole, "tags");
    addRole(SymbolUrlRole, "symbolUrl");
    if (list) {
        connect(
            list.get(), &QGVImpl::SymbolStyleSearchResultListImpl::symbolUrlChanged, this, [this](int row) {
                // A row outside the model would give an invalid index, so such a report is
                // dropped.
                if (row >= 0 && row < rowCount())
                    emit dataChanged(index(row), index(row), { SymbolUrlRole });
            });
    }
}

QmlSymbolStyleSearchResultListModel::~QmlSymbolStyleSearchResultListModel() = default;

QmlSymbolStyleSearchResult *QmlSymbolStyleSearchResultListModel::get(int index) const
{
    return javaScriptOwned<QmlSymbolStyleSearchResult>(elementAt(index));
}

QJSValue QmlSymbolStyleSearchResultListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlSymbolStyleSearchResultListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QVariant QmlSymbolStyleSearchResultListModel::data(const QModelIndex &index, int role) const
{
    // Read from the core result: showing the rows makes no wrappers.
    const auto result = elementAt(index.row());
    if (!result)
        return QVariant();
    switch (role) {
    case CategoryRole:
        return result->category();
    case KeyRole:
        return result->key();
    case NameRole:
        return result->name();
    case SymbolClassRole:
        return result->symbolClass();
    case TagsRole:
        return result->tags();
    case SymbolUrlRole:
        // The picture is kept by the list and not by the result, hence the lookup by row.
        return coreList()->symbolUrl(index.row());
    default:
        return QVariant();
    }
}

bool QmlSymbolStyleSearchResultListModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

Qt::ItemFlags QmlSymbolStyleSearchResultListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Qt's plain list flags lack ItemIsEditable, so views offer no editing, in line with setData.
    return QAbstractListModel::flags(index);
}

bool QmlSymbolStyleSearchResultListModel::removeRows(int, int, const QModelIndex &)
{
    return false;
}

QObject *QmlSymbolStyleSearchResultListModel::element(int row) const
{
    return get(row);
}

QObject *QmlSymbolStyleSearchResultListModel::wrapperForRow(int row, bool &created) const
{
    QObject *wrapper = get(row);
    // Since get makes a new wrapper on every call, any wrapper that is not null was created here.
    created = wrapper != nullptr;
    return wrapper;
}
