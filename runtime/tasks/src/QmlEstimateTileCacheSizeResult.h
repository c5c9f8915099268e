#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class EstimateTileCacheSizeResultImpl;
} // namespace QGVImpl

// How many tiles and bytes an export would make ("EstimateTileCacheSizeResult"); made by its job only.
class QmlEstimateTileCacheSizeResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(int tileCount READ tileCount CONSTANT)
    // The byte count as decimal text, exact whatever its size.
    Q_PROPERTY(QString fileSize READ fileSize CONSTANT)
    Q_PROPERTY(double fileSizeAsInt READ fileSizeAsInt CONSTANT REVISION 3)

public:
    QmlEstimateTileCacheSizeResult(
        const std::shared_ptr<QGVImpl::EstimateTileCacheSizeResultImpl> &impl, QObject *parent);
    ~QmlEstimateTileCacheSizeResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::EstimateTileCacheSizeResultImpl *rtEstimateTileCacheSizeResultImpl() const
    {
        return m_impl.get();
    }
    std::shared_ptr<QGVImpl::EstimateTileCacheSizeResultImpl> rtEstimateTileCacheSizeResultImplSP() const
    {
        return m_impl;
    }

    int tileCount() const;
    QString fileSize() const;
    // Sets the overflow error when a double cannot hold the size exactly, and answers the rounded size.
    double fileSizeAsInt();

private:
    std::shared_ptr<QGVImpl::EstimateTileCacheSizeResultImpl> m_impl;
};
