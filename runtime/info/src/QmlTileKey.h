/*
 * Declares a read-only QML view of one tile's column, level and row, backed by a shared
 * implementation object.
 */
#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class TileKeyImpl;
} // namespace QGVImpl

// The address of one tile ("TileKey"), as a tile-URL answer names it.
class QmlTileKey : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(int column READ column CONSTANT)
    Q_PROPERTY(int level READ level CONSTANT)
    Q_PROPERTY(int row READ row CONSTANT)

public:
    // There is no default constructor, so a key is made in C++ from an existing implementation
    // object.
    QmlTileKey(const std::shared_ptr<QGVImpl::TileKeyImpl> &impl, QObject *parent);
    ~QmlTileKey() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::TileKeyImpl *rtTileKeyImpl() { return m_impl.get(); }
    const QGVImpl::TileKeyImpl *rtTileKeyImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::TileKeyImpl> rtTileKeyImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::TileKeyImpl> rtTileKeyImplSP() const { return m_impl; }

    int column() const;
    int level() const;
    int row() const;

private:
    // May be null; the getters then return 0.
    std::shared_ptr<QGVImpl::TileKeyImpl> m_impl;
};
