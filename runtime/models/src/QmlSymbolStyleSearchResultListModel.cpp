#include "QmlSymbolStyleSearchResultListModel.h"

#include "QmlSymbolStyleSearchParameters.h"

#include <QQmlEngine>

QmlSymbolStyleSearchResultListModel::QmlSymbolStyleSearchResultListModel(
    const std::shared_ptr<QGVImpl::SymbolStyleSearchResultListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::SymbolStyleSearchResultListImpl::searchResultAdded,
        &QGVImpl::SymbolStyleSearchResultListImpl::searchResultRemoved, parent)
{
    addRole(CategoryRole, "category");
    addRole(KeyRole, "key");
    addRole(NameRole, "name");
    addRole(SymbolClassRole, "symbolClass");
    addRole(TagsRole, "tags");
}

QmlSymbolStyleSearchResultListModel::~QmlSymbolStyleSearchResultListModel() = default;

QmlSymbolStyleSearchResult *QmlSymbolStyleSearchResultListModel::get(int index) const
{
    const auto element = elementAt(index);
    if (!element)
        return nullptr;
    auto *result = new QmlSymbolStyleSearchResult(element, nullptr);
    QQmlEngine::setObjectOwnership(result, QQmlEngine::JavaScriptOwnership);
    return result;
}

QObject *QmlSymbolStyleSearchResultListModel::element(int row) const
{
    return get(row);
}

QObject *QmlSymbolStyleSearchResultListModel::wrapperForRow(int row, bool &created) const
{
    const auto element = elementAt(row);
    created = element != nullptr;
    return element ? new QmlSymbolStyleSearchResult(element, nullptr) : nullptr;
}

QVariant QmlSymbolStyleSearchResultListModel::roleValue(QObject *wrapper, int role) const
{
    auto *result = qobject_cast<QmlSymbolStyleSearchResult *>(wrapper);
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
    default:
        return QVariant();
    }
}

void QmlSymbolStyleSearchResultListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
