/*
 * Wraps one core distance range for QML: two distances and the symbol shown between them. The
 * wrapper holds a shared pointer to the core range and no values of its own, so several wrappers
 * over one range read the same state, but a change signals just on the wrapper it was made
 * through.
 */
#include "QmlDistanceSymbolRange.h"

#include "DistanceCompositeSceneSymbolImpl.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"

QmlDistanceSymbolRange::QmlDistanceSymbolRange(QObject *parent)
    : QmlDistanceSymbolRange(std::make_shared<QGVImpl::DistanceSymbolRangeImpl>(), parent)
{ }

// The pointer must not be null, as the property accessors use it without a test.
QmlDistanceSymbolRange::QmlDistanceSymbolRange(
    const std::shared_ptr<QGVImpl::DistanceSymbolRangeImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlDistanceSymbolRange::~QmlDistanceSymbolRange() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlDistanceSymbolRange::rtObjectImplSP() const
{
    return m_impl;
}

double QmlDistanceSymbolRange::minDistance() const
{
    return m_impl->minDistance();
}

void QmlDistanceSymbolRange::setMinDistance(double distance)
{
    // Exact comparison: a NaN is always a change.
    if (m_impl->minDistance() == distance)
        return;
    m_impl->setMinDistance(distance);
    emit minDistanceChanged();
}

double QmlDistanceSymbolRange::maxDistance() const
{
    return m_impl->maxDistance();
}

void QmlDistanceSymbolRange::setMaxDistance(double distance)
{
    // With 1000 stored, writing 1000 again ends here without a signal. The value is not checked
    // against the minimum.
    if (m_impl->maxDistance() == distance)
        return;
    m_impl->setMaxDistance(distance);
    emit maxDistanceChanged();
}

QmlSymbol *QmlDistanceSymbolRange::symbol() const
{
    return QmlSymbolFactory::create(m_impl->symbol());
}

void QmlDistanceSymbolRange::setSymbol(QmlSymbol *symbol)
{
    // The core symbol is shared with the given wrapper, not the wrapper itself; null removes it.
    m_impl->setSymbol(symbol ? symbol->rtSymbolImplSP() : nullptr);
    emit symbolChanged();
}
