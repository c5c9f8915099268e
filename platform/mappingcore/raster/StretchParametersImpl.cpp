/*
 * Defines the defaulted constructors and destructors of the stretch parameter kinds, which start
 * with the initial values given in the header.
 */
#include "StretchParametersImpl.h"

namespace QGVImpl {

// Protected and of an abstract class, so it runs only as the base part of a kind.
StretchParametersImpl::StretchParametersImpl() = default;
StretchParametersImpl::~StretchParametersImpl() = default;
MinMaxStretchParametersImpl::MinMaxStretchParametersImpl() = default;
MinMaxStretchParametersImpl::~MinMaxStretchParametersImpl() = default;
// Both percentages start at 0, which keeps the band's full range.
PercentClipStretchParametersImpl::PercentClipStretchParametersImpl() = default;
PercentClipStretchParametersImpl::~PercentClipStretchParametersImpl() = default;
StandardDeviationStretchParametersImpl::StandardDeviationStretchParametersImpl() = default;
StandardDeviationStretchParametersImpl::~StandardDeviationStretchParametersImpl() = default;
HistogramEqualizationStretchParametersImpl::HistogramEqualizationStretchParametersImpl() = default;
HistogramEqualizationStretchParametersImpl::~HistogramEqualizationStretchParametersImpl() = default;

} // namespace QGVImpl
