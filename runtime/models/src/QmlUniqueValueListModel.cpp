/*
 * Puts a renderer's unique values into rows with a description, a label and a list of values. The
 * first two roles are handled by RendererClassRoles, and only the values are dealt with here.
 * Edits pass the core object inside the wrapper to the inherited helpers, and wrappers are made
 * afresh whenever a row is read as an object.
 */
#include "QmlUniqueValueListModel.h"

#include "QmlJavaScriptOwned.h"
#include "QmlRendererClassRoles.h"
#include "QmlUniqueValue.h"

// roleValue and writeRole pass their role numbers to RendererClassRoles unchanged, so both enums
// must agree: description is 257 and label 258. Putting a new role before these two would break
// that, and the build stops here instead.
static_assert(int(QmlUniqueValueListModel::DescriptionRole) == int(RendererClassRoles::DescriptionRole)
        && int(QmlUniqueValueListModel::LabelRole) == int(RendererClassRoles::LabelRole),
    "the shared roles come first");

QmlUniqueValueListModel::QmlUniqueValueListModel(
    const std::shared_ptr<QGVImpl::UniqueValueListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::UniqueValueListImpl::uniqueValueAdded,
        &QGVImpl::UniqueValueListImpl::uniqueValueRemoved, parent)
{
    addRole(DescriptionRole, "description");
    addRole(LabelRole, "label");
    addRole(ValuesRole, "values");
}

QmlUniqueValueListModel::~QmlUniqueValueListModel() = default;

void QmlUniqueValueListModel::append(QmlUniqueValue *uniqueValue)
{
    if (uniqueValue)
        appendElement(uniqueValue->rtUniqueValueImplSP());
}

void QmlUniqueValueListModel::clear()
{
    clearElements();
}

QmlUniqueValue *QmlUniqueValueListModel::get(int index) const
{
    return javaScriptOwned<QmlUniqueValue>(elementAt(index));
}

void QmlUniqueValueListModel::insert(int index, QmlUniqueValue *uniqueValue)
{
    if (uniqueValue)
        insertElement(index, uniqueValue->rtUniqueValueImplSP());
}

void QmlUniqueValueListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlUniqueValueListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlUniqueValueListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlUniqueValueListModel::contains(QmlUniqueValue *uniqueValue) const
{
    // Wrappers are made anew at each get, so two of them can stand for one entry; the search
    // therefore goes by the core object.
    return uniqueValue && containsElement(uniqueValue->rtUniqueValueImplSP());
}

void QmlUniqueValueListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlUniqueValueListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlUniqueValueListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

Qt::ItemFlags QmlUniqueValueListModel::flags(const QModelIndex &index) const
{
    if (!hasList())
        return Qt::ItemIsEnabled;
    return QmlListModelBase::flags(index);
}

QObject *QmlUniqueValueListModel::element(int row) const
{
    return get(row);
}

QObject *QmlUniqueValueListModel::wrapperForRow(int row, bool &created) const
{
    const auto entry = elementAt(row);
    created = entry != nullptr;
    // Unlike the wrapper from get, this one is not handed to the script engine and has no parent.
    // The caller learns from created that it was made for this call.
    return entry ? new QmlUniqueValue(entry, nullptr) : nullptr;
}

QVariant QmlUniqueValueListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *w = static_cast<QmlUniqueValue *>(wrapper);
    // The explicit QVariant gives both branches of the conditional one type.
    return role == ValuesRole ? QVariant(w->values()) : RendererClassRoles::read(w, role);
}

void QmlUniqueValueListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    using W = QmlUniqueValue;
    auto *w = static_cast<W *>(wrapper);
    // A value that is not a list, such as the number 5, becomes an empty list in toList and is
    // compared and written as that.
    const bool written = role == ValuesRole ? writeWhenChanged(w, &W::values, &W::setValues, value.toList())
                                            : RendererClassRoles::write(w, role, value);
    // An unchanged value leaves written false, so setting the same label twice reports one change.
    if (written)
        roleChanged(index, role);
}
