/*
 * Reads a tile's column, level and row from a shared implementation object, giving 0 for each when
 * there is none, which looks the same as a real 0.
 */
#include "QmlTileKey.h"

#include "TileKeyImpl.h"

QmlTileKey::QmlTileKey(const std::shared_ptr<QGVImpl::TileKeyImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlTileKey::~QmlTileKey() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTileKey::rtObjectImplSP() const
{
    return m_impl;
}

int QmlTileKey::column() const
{
    return m_impl ? m_impl->column() : 0;
}

int QmlTileKey::level() const
{
    return m_impl ? m_impl->level() : 0;
}

int QmlTileKey::row() const
{
    return m_impl ? m_impl->row() : 0;
}
