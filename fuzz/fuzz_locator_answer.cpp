// A locator service's answer from outside, read as the locator task reads it: as its description, as the
// results of a geocode and as suggestions. Whatever reads goes on through every value the task hands on,
// and a reader that fails names why.
#include "EnvelopeImpl.h"
#include "FuzzSupport.h"
#include "GeocodeResultImpl.h"
#include "LocatorAttributeImpl.h"
#include "OnlineLocatorJson.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "SuggestResultImpl.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace QGVImpl;

namespace {

// Reads the same bytes three times, as a description, as geocode results and as suggestions,
// whether or not the reading before succeeded. A reader that refuses must leave a reason in why,
// and one that accepts has its values checked and called through. touchPoint does the latter for a
// location and lets a null one pass, so a result may lack any of its three.
void touchPoint(const std::shared_ptr<PointImpl> &point)
{
    if (!point)
        return;
    point->x();
    point->y();
    point->toJson();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    QString why;

    LocatorInfoImpl::Values info;
    if (OnlineLocatorJson::readDescription(body, &info, &why)) {
        LocatorInfoImpl description(info);
        for (const auto &list : { description.searchAttributes(), description.resultAttributes(),
                 description.intersectionResultAttributes() }) {
            // The limit holds for each of the three lists separately, not for their sum.
            if (list.size() > OnlineLocatorJson::maxEntries)
                std::abort();
            for (const auto &attribute : list) {
                if (attribute->name().isEmpty())
                    std::abort();
                attribute->type();
            }
        }
        if (description.spatialReference())
            description.spatialReference()->toJson();
    } else if (why.isEmpty()) {
        std::abort();
    }

    // Cleared so that a reason left by the description reader cannot hide a refusal of this one
    // that gives none.
    why.clear();
    LocatorTaskImpl::GeocodeResults results;
    if (OnlineLocatorJson::readResults(body, &results, &why)) {
        if (results.size() > OnlineLocatorJson::maxEntries)
            std::abort();
        for (const auto &result : qAsConst(results)) {
            result->label();
            // Infinity and NaN both fail here; a finite score of any size or sign passes.
            if (!std::isfinite(result->score()))
                std::abort();
            touchPoint(result->displayLocation());
            touchPoint(result->routeLocation());
            touchPoint(result->inputLocation());
            if (result->extent())
                result->extent()->toJson();
            result->attributes();
        }
    } else if (why.isEmpty()) {
        std::abort();
    }

    // Reset again, since the check for an empty reason below means something only if why starts
    // empty.
    why.clear();
    LocatorTaskImpl::SuggestResults suggestions;
    if (OnlineLocatorJson::readSuggestions(body, &suggestions, &why)) {
        for (const auto &suggestion : qAsConst(suggestions)) {
            if (suggestion->label().isEmpty())
                std::abort();
            suggestion->key();
        }
    } else if (why.isEmpty()) {
        std::abort();
    }
    return 0;
}
