#include "EnvelopeBuilderImpl.h"

#include "EnvelopeImpl.h"

namespace QGVImpl {

EnvelopeBuilderImpl::EnvelopeBuilderImpl() = default;

EnvelopeBuilderImpl::~EnvelopeBuilderImpl() = default;

bool EnvelopeBuilderImpl::isSketchValid() const
{
    return m_lower.hasXY() && m_upper.hasXY();
}

std::shared_ptr<GeometryImpl> EnvelopeBuilderImpl::toGeometry() const
{
    if (!isSketchValid())
        return nullptr;
    return std::make_shared<EnvelopeImpl>(GeometryModel::envelope(m_lower, m_upper), spatialReference());
}

bool EnvelopeBuilderImpl::hasZ() const
{
    return !qIsNaN(m_lower.z) && !qIsNaN(m_upper.z);
}

bool EnvelopeBuilderImpl::hasM() const
{
    return !qIsNaN(m_lower.m) && !qIsNaN(m_upper.m);
}

} // namespace QGVImpl
