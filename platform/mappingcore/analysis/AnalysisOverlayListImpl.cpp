/*
 * Holds only the defaulted constructor and destructor of the overlay list.
 */
#include "AnalysisOverlayListImpl.h"

namespace QGVImpl {

AnalysisOverlayListImpl::AnalysisOverlayListImpl() = default;

AnalysisOverlayListImpl::~AnalysisOverlayListImpl() = default;

} // namespace QGVImpl
