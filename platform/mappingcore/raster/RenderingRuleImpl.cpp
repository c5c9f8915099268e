/*
 * Defines the rule holder's defaulted constructor and destructor where RenderingRuleInfoImpl's own
 * header is included.
 */
#include "RenderingRuleImpl.h"

#include "RenderingRuleInfoImpl.h"

namespace QGVImpl {

RenderingRuleImpl::RenderingRuleImpl() = default;
RenderingRuleImpl::~RenderingRuleImpl() = default;

} // namespace QGVImpl
