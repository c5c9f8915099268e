/*
 * Presents a core scene symbol made of distance ranges to QML. The ranges appear through a list
 * model built on first request and kept from then on, and range objects declared inside the symbol
 * are appended to that same model. The core symbol is held by the base class and cast to the
 * distance composite type on each access.
 */
#include "QmlDistanceCompositeSceneSymbol.h"

#include "DistanceCompositeSceneSymbolImpl.h"
#include "QmlDistanceSymbolRange.h"
#include "QmlDistanceSymbolRangeListModel.h"

using QGVImpl::DistanceCompositeSceneSymbolImpl;

// A symbol created from QML gets a fresh core object and then takes the same path as one wrapped
// around an existing core object.
QmlDistanceCompositeSceneSymbol::QmlDistanceCompositeSceneSymbol(QObject *parent)
    : QmlDistanceCompositeSceneSymbol(std::make_shared<DistanceCompositeSceneSymbolImpl>(), parent)
{ }

QmlDistanceCompositeSceneSymbol::QmlDistanceCompositeSceneSymbol(
    const std::shared_ptr<DistanceCompositeSceneSymbolImpl> &impl, QObject *parent)
    : QmlSymbol(impl, parent)
{ }

QmlDistanceCompositeSceneSymbol::~QmlDistanceCompositeSceneSymbol() = default;

const DistanceCompositeSceneSymbolImpl *
QmlDistanceCompositeSceneSymbol::rtDistanceCompositeSceneSymbolImpl() const
{
    return rtSymbolImplAs<DistanceCompositeSceneSymbolImpl>();
}

DistanceCompositeSceneSymbolImpl *QmlDistanceCompositeSceneSymbol::rtDistanceCompositeSceneSymbolImpl()
{
    return rtSymbolImplAs<DistanceCompositeSceneSymbolImpl>();
}

std::shared_ptr<DistanceCompositeSceneSymbolImpl>
QmlDistanceCompositeSceneSymbol::rtDistanceCompositeSceneSymbolImplSP() const
{
    return std::dynamic_pointer_cast<DistanceCompositeSceneSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<DistanceCompositeSceneSymbolImpl>
QmlDistanceCompositeSceneSymbol::rtDistanceCompositeSceneSymbolImplSP()
{
    return std::dynamic_pointer_cast<DistanceCompositeSceneSymbolImpl>(rtSymbolImplSP());
}

QmlDistanceSymbolRangeListModel *QmlDistanceCompositeSceneSymbol::ranges() const
{
    // The model is made once, so holders of the pointer and the append callback work on the same
    // list.
    if (m_ranges)
        return m_ranges;
    const auto *impl = rtDistanceCompositeSceneSymbolImpl();
    // Both the failed cast and a missing core list give null, and as nothing is cached the next
    // call looks again.
    if (!impl || !impl->ranges())
        return nullptr;
    // The getter is const but the model takes a non-const symbol, hence the cast; the cached
    // pointer is mutable for the same reason.
    m_ranges = new QmlDistanceSymbolRangeListModel(
        impl->ranges(), const_cast<QmlDistanceCompositeSceneSymbol *>(this));
    return m_ranges;
}

QQmlListProperty<QObject> QmlDistanceCompositeSceneSymbol::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlDistanceCompositeSceneSymbol::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlDistanceCompositeSceneSymbol::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *symbol = qobject_cast<QmlDistanceCompositeSceneSymbol *>(list->object);
    if (!symbol || !object)
        return;
    // Ranges enter the model in the order the QML engine appends them, and a missing model skips
    // just this step.
    if (auto *range = qobject_cast<QmlDistanceSymbolRange *>(object)) {
        if (auto *model = symbol->ranges())
            model->append(range);
    }
    QmlObject::objectAppend(list, object);
}

void QmlDistanceCompositeSceneSymbol::emitAllChanged()
{
    QmlSymbol::emitAllChanged();
    emit rangesChanged();
}
