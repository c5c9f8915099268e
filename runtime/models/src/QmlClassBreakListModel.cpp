#include "QmlClassBreakListModel.h"

#include "QmlClassBreak.h"
#include "QmlJavaScriptOwned.h"

QmlClassBreakListModel::QmlClassBreakListModel(
    const std::shared_ptr<QGVImpl::ClassBreakListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::ClassBreakListImpl::classBreakAdded,
        &QGVImpl::ClassBreakListImpl::classBreakRemoved, parent)
{
    addRole(ClassBreakRole, "classBreak");
}

QmlClassBreakListModel::~QmlClassBreakListModel() = default;

void QmlClassBreakListModel::append(QmlClassBreak *classBreak)
{
    if (classBreak && hasList())
        appendElement(classBreak->rtClassBreakImplSP());
}

void QmlClassBreakListModel::clear()
{
    clearElements();
}

QmlClassBreak *QmlClassBreakListModel::get(int index) const
{
    const auto entry = elementAt(index);
    return entry ? javaScriptOwned(new QmlClassBreak(entry, nullptr)) : nullptr;
}

void QmlClassBreakListModel::remove(int index)
{
    if (isRange(index, 1))
        removeElements(index, 1);
}

QObject *QmlClassBreakListModel::element(int row) const
{
    return get(row);
}

QObject *QmlClassBreakListModel::wrapperForRow(int row, bool &created) const
{
    const auto entry = elementAt(row);
    created = entry != nullptr;
    return entry ? new QmlClassBreak(entry, nullptr) : nullptr;
}

QVariant QmlClassBreakListModel::roleValue(QObject *wrapper, int role) const
{
    // The row's wrapper is the frame's and goes after the call; the role hands out one of its own.
    auto *entry = qobject_cast<QmlClassBreak *>(wrapper);
    if (role == ClassBreakRole && entry)
        return QVariant::fromValue(javaScriptOwned(new QmlClassBreak(entry->rtClassBreakImplSP(), nullptr)));
    return QVariant();
}

void QmlClassBreakListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
