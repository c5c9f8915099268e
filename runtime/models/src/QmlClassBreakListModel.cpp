#include "QmlClassBreakListModel.h"

#include "QmlClassBreak.h"
#include "QmlJavaScriptOwned.h"

QmlClassBreakListModel::QmlClassBreakListModel(
    const std::shared_ptr<QGVImpl::ClassBreakListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::ClassBreakListImpl::classBreakAdded,
        &QGVImpl::ClassBreakListImpl::classBreakRemoved, parent)
{
    addRole(DescriptionRole, "description");
    addRole(LabelRole, "label");
    addRole(MaxValueRole, "maxValue");
    addRole(MinValueRole, "minValue");
}

QmlClassBreakListModel::~QmlClassBreakListModel() = default;

void QmlClassBreakListModel::append(QmlClassBreak *classBreak)
{
    if (classBreak)
        appendElement(classBreak->rtClassBreakImplSP());
}

void QmlClassBreakListModel::clear()
{
    clearElements();
}

QmlClassBreak *QmlClassBreakListModel::get(int index) const
{
    return javaScriptOwned<QmlClassBreak>(elementAt(index));
}

void QmlClassBreakListModel::insert(int index, QmlClassBreak *classBreak)
{
    if (classBreak)
        insertElement(index, classBreak->rtClassBreakImplSP());
}

void QmlClassBreakListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlClassBreakListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlClassBreakListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlClassBreakListModel::contains(QmlClassBreak *classBreak) const
{
    return classBreak && containsElement(classBreak->rtClassBreakImplSP());
}

void QmlClassBreakListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlClassBreakListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlClassBreakListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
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
    const auto *w = static_cast<QmlClassBreak *>(wrapper);
    switch (role) {
    case DescriptionRole:
        return w->description();
    case LabelRole:
        return w->label();
    case MaxValueRole:
        return w->maxValue();
    case MinValueRole:
        return w->minValue();
    default:
        return QVariant();
    }
}

void QmlClassBreakListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    using W = QmlClassBreak;
    auto *w = static_cast<W *>(wrapper);
    bool written = false;
    switch (role) {
    case DescriptionRole:
        written = writeWhenChanged(w, &W::description, &W::setDescription, value.toString());
        break;
    case LabelRole:
        written = writeWhenChanged(w, &W::label, &W::setLabel, value.toString());
        break;
    case MaxValueRole:
        written = writeWhenChanged(w, &W::maxValue, &W::setMaxValue, value.toDouble());
        break;
    case MinValueRole:
        written = writeWhenChanged(w, &W::minValue, &W::setMinValue, value.toDouble());
        break;
    default:
        break;
    }
    if (written)
        roleChanged(index, role);
}
