/*
 * Holds one level of a tiling scheme and puts its top left corner into x, y order.
 */
#include "WmtsTileMatrixImpl.h"

#include "OgcCapabilities.h"

namespace QGVImpl {

WmtsTileMatrixImpl::WmtsTileMatrixImpl() = default;

WmtsTileMatrixImpl::WmtsTileMatrixImpl(const QString &id, double scaleDenominator)
    : m_id(id)
    , m_scaleDenominator(scaleDenominator)
{ }

// With latitudeFirst a corner written 90, -180 becomes x -180, y 90; otherwise the first number is
// x and the second y.
WmtsTileMatrixImpl::WmtsTileMatrixImpl(const WmtsTileMatrixCapabilities &matrix, bool latitudeFirst)
    : m_id(matrix.id)
    , m_scaleDenominator(matrix.scaleDenominator)
    , m_hasTopLeftCorner(matrix.hasTopLeftCorner)
    , m_topLeftX(latitudeFirst ? matrix.topLeftSecond : matrix.topLeftFirst)
    , m_topLeftY(latitudeFirst ? matrix.topLeftFirst : matrix.topLeftSecond)
    , m_tileWidth(matrix.tileWidth)
    , m_tileHeight(matrix.tileHeight)
    , m_matrixWidth(matrix.matrixWidth)
    , m_matrixHeight(matrix.matrixHeight)
{ }

WmtsTileMatrixImpl::~WmtsTileMatrixImpl() = default;

} // namespace QGVImpl
