/*
 * Maps relationship cardinalities to the names used for them in text and back. The two functions
 * must stay in step, so a new cardinality needs a line in both.
 */
#include "RelationshipInfoImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::RelationshipCardinality;

RelationshipInfoImpl::RelationshipInfoImpl() = default;
RelationshipInfoImpl::~RelationshipInfoImpl() = default;

// The comparison is exact and case-sensitive: "OneToOne" or an empty name gives Unknown instead of
// an error.
RelationshipCardinality RelationshipInfoImpl::cardinalityOf(const QString &name)
{
    if (name == QLatin1String("oneToOne"))
        return RelationshipCardinality::RelationshipCardinalityOneToOne;
    if (name == QLatin1String("oneToMany"))
        return RelationshipCardinality::RelationshipCardinalityOneToMany;
    if (name == QLatin1String("manyToMany"))
        return RelationshipCardinality::RelationshipCardinalityManyToMany;
    return RelationshipCardinality::RelationshipCardinalityUnknown;
}

QString RelationshipInfoImpl::cardinalityName(RelationshipCardinality cardinality)
{
    switch (cardinality) {
    case RelationshipCardinality::RelationshipCardinalityOneToOne:
        return QStringLiteral("oneToOne");
    case RelationshipCardinality::RelationshipCardinalityOneToMany:
        return QStringLiteral("oneToMany");
    case RelationshipCardinality::RelationshipCardinalityManyToMany:
        return QStringLiteral("manyToMany");
    // Unknown has no name, so a round trip through cardinalityOf gives Unknown again.
    default:
        return QString();
    }
}

} // namespace QGVImpl
