#include "QmlUniqueValueListModel.h"

#include "QmlJavaScriptOwned.h"
#include "QmlUniqueValue.h"

QmlUniqueValueListModel::QmlUniqueValueListModel(
    const std::shared_ptr<QGVImpl::UniqueValueListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::UniqueValueListImpl::uniqueValueAdded,
        &QGVImpl::UniqueValueListImpl::uniqueValueRemoved, parent)
{
    addRole(UniqueValueRole, "uniqueValue");
}

QmlUniqueValueListModel::~QmlUniqueValueListModel() = default;

void QmlUniqueValueListModel::append(QmlUniqueValue *uniqueValue)
{
    if (uniqueValue && hasList())
        appendElement(uniqueValue->rtUniqueValueImplSP());
}

void QmlUniqueValueListModel::clear()
{
    clearElements();
}

QmlUniqueValue *QmlUniqueValueListModel::get(int index) const
{
    const auto entry = elementAt(index);
    return entry ? javaScriptOwned(new QmlUniqueValue(entry, nullptr)) : nullptr;
}

void QmlUniqueValueListModel::remove(int index)
{
    if (isRange(index, 1))
        removeElements(index, 1);
}

QObject *QmlUniqueValueListModel::element(int row) const
{
    return get(row);
}

QObject *QmlUniqueValueListModel::wrapperForRow(int row, bool &created) const
{
    const auto entry = elementAt(row);
    created = entry != nullptr;
    return entry ? new QmlUniqueValue(entry, nullptr) : nullptr;
}

QVariant QmlUniqueValueListModel::roleValue(QObject *wrapper, int role) const
{
    // The row's wrapper is the frame's and goes after the call; the role hands out one of its own.
    auto *entry = qobject_cast<QmlUniqueValue *>(wrapper);
    if (role == UniqueValueRole && entry)
        return QVariant::fromValue(
            javaScriptOwned(new QmlUniqueValue(entry->rtUniqueValueImplSP(), nullptr)));
    return QVariant();
}

void QmlUniqueValueListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
