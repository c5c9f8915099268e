/*
 * Pairs one chart object's acronym with its attributes and geometry. Names are not stored with the
 * feature but looked up by acronym in GdalAccess's tables on each call.
 */
#include "EncFeatureImpl.h"

#include "AttributeListImpl.h"
#include "GdalAccess.h"
#include "GeometryImpl.h"

namespace QGVImpl {

EncFeatureImpl::EncFeatureImpl(const QString &acronym, const std::shared_ptr<AttributeListImpl> &attributes,
    const std::shared_ptr<GeometryImpl> &geometry)
    : m_acronym(acronym)
    , m_attributes(attributes)
    , m_geometry(geometry)
{ }

EncFeatureImpl::~EncFeatureImpl() = default;

QString EncFeatureImpl::description() const
{
    // An acronym without an entry gives the default value, an empty string.
    return GdalAccess::chartObjectClasses().value(m_acronym);
}

QString EncFeatureImpl::attributeDescription(const QString &acronym) const
{
    return GdalAccess::chartAttributes().value(acronym);
}

} // namespace QGVImpl
