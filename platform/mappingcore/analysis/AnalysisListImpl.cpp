/*
 * Holds only the defaulted constructor and destructor of the analysis list.
 */
#include "AnalysisListImpl.h"

namespace QGVImpl {

AnalysisListImpl::AnalysisListImpl() = default;

AnalysisListImpl::~AnalysisListImpl() = default;

} // namespace QGVImpl
