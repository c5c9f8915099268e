/*
 * Shows the class breaks of a core list to QML, with description, label and the minimum and
 * maximum value as roles. Edits pass core objects to the frame, while role reads and writes go
 * through a wrapper of the row's class break. RendererClassRoles handles description and label,
 * and the two values are handled here. The frame chosen is the one that keeps no error.
 */
#include "QmlClassBreakListModel.h"

#include "QmlClassBreak.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRendererClassRoles.h"

// Role numbers go to RendererClassRoles unconverted, so both enums must agree; reordering one
// alone would otherwise compile and mix up description and label.
static_assert(int(QmlClassBreakListModel::DescriptionRole) == int(RendererClassRoles::DescriptionRole)
        && int(QmlClassBreakListModel::LabelRole) == int(RendererClassRoles::LabelRole),
    "the shared roles come first");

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
    // The frame removes at the same index count times: remove(1, 2) takes row 1 twice, as the next
    // row moves up.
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
    // The wrapper has no parent, so created is what tells the caller to delete it.
    return entry ? new QmlClassBreak(entry, nullptr) : nullptr;
}

QVariant QmlClassBreakListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *w = static_cast<QmlClassBreak *>(wrapper);
    if (role == MaxValueRole)
        return w->maxValue();
    if (role == MinValueRole)
        return w->minValue();
    // Any role but the two values lands here, unknown ones included.
    return RendererClassRoles::read(w, role);
}

void QmlClassBreakListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    using W = QmlClassBreak;
    auto *w = static_cast<W *>(wrapper);
    // The two values are compared and set as doubles: the text "12.5" arrives as 12.5, and text
    // that is no number as 0.
    const bool written = role == MaxValueRole
        ? writeWhenChanged(w, &W::maxValue, &W::setMaxValue, value.toDouble())
        : role == MinValueRole ? writeWhenChanged(w, &W::minValue, &W::setMinValue, value.toDouble())
                               : RendererClassRoles::write(w, role, value);
    // An unchanged value gives no signal, so views do not read the row for nothing.
    if (written)
        roleChanged(index, role);
}
