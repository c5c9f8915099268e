/*
 * Looks up and compares the attributes and satellite lists of a PositionInfo.
 */
#include "PositionInfo.h"

#include <cmath>
#include <limits>

double PositionInfo::attribute(ExtendedAttribute attribute) const
{
    const auto it = m_attributes.constFind(attribute);
    return it == m_attributes.constEnd() ? std::numeric_limits<double>::quiet_NaN() : it.value();
}

bool PositionInfo::operator==(const PositionInfo &other) const
{
    if (m_satellitesInUse != other.m_satellitesInUse || m_satellitesInView != other.m_satellitesInView)
        return false;
    // With equal sizes the one-way loop is enough: if each key here is also there, no extra key
    // can remain there.
    if (m_attributes.size() != other.m_attributes.size())
        return false;
    for (auto it = m_attributes.constBegin(); it != m_attributes.constEnd(); ++it) {
        const auto theirs = other.m_attributes.constFind(it.key());
        if (theirs == other.m_attributes.constEnd())
            return false;
        const double a = it.value();
        const double b = theirs.value();
        // NaN differs from itself, so without the second test an object holding one would not
        // equal its own copy.
        if (a != b && !(std::isnan(a) && std::isnan(b)))
            return false;
    }
    return true;
}
