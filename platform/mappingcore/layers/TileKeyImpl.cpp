/*
 * Builds a tile's address and formats it as text: level 3, row 5, column 2 gives "3/5/2".
 */
#include "TileKeyImpl.h"

namespace QGVImpl {

TileKeyImpl::TileKeyImpl(int level, int row, int column)
    : m_level(level)
    , m_row(row)
    , m_column(column)
{ }

TileKeyImpl::~TileKeyImpl() = default;

QString TileKeyImpl::text() const
{
    return QStringLiteral("%1/%2/%3").arg(m_level).arg(m_row).arg(m_column);
}

} // namespace QGVImpl
