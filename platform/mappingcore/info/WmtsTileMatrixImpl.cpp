#include "WmtsTileMatrixImpl.h"

namespace QGVImpl {

WmtsTileMatrixImpl::WmtsTileMatrixImpl() = default;

WmtsTileMatrixImpl::WmtsTileMatrixImpl(const QString &id, double scaleDenominator)
    : m_id(id)
    , m_scaleDenominator(scaleDenominator)
{ }

WmtsTileMatrixImpl::~WmtsTileMatrixImpl() = default;

} // namespace QGVImpl
