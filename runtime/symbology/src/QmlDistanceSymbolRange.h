#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class DistanceSymbolRangeImpl;
class ObjectImpl;
} // namespace QGVImpl

class QmlSymbol;

// One range of a distance composite scene symbol ("DistanceSymbolRange"): the symbol used between two
// camera distances. A symbol declared inside it is its symbol. Not one-to-one: wrappers of one range, and
// the symbol's list, share it.
class QmlDistanceSymbolRange : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "symbol")

    Q_PROPERTY(double minDistance READ minDistance WRITE setMinDistance NOTIFY minDistanceChanged)
    Q_PROPERTY(double maxDistance READ maxDistance WRITE setMaxDistance NOTIFY maxDistanceChanged)
    // A new wrapper on every read; null for none.
    Q_PROPERTY(QmlSymbol *symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)

public:
    explicit QmlDistanceSymbolRange(QObject *parent = nullptr);
    QmlDistanceSymbolRange(const std::shared_ptr<QGVImpl::DistanceSymbolRangeImpl> &impl, QObject *parent);
    ~QmlDistanceSymbolRange() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::DistanceSymbolRangeImpl *rtDistanceSymbolRangeImpl() const { return m_impl.get(); }
    QGVImpl::DistanceSymbolRangeImpl *rtDistanceSymbolRangeImpl() { return m_impl.get(); }
    std::shared_ptr<QGVImpl::DistanceSymbolRangeImpl> rtDistanceSymbolRangeImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::DistanceSymbolRangeImpl> rtDistanceSymbolRangeImplSP() { return m_impl; }

    double minDistance() const;
    void setMinDistance(double distance);
    double maxDistance() const;
    void setMaxDistance(double distance);
    QmlSymbol *symbol() const;
    void setSymbol(QmlSymbol *symbol);

signals:
    void minDistanceChanged();
    void maxDistanceChanged();
    void symbolChanged();

private:
    const std::shared_ptr<QGVImpl::DistanceSymbolRangeImpl> m_impl;
};
