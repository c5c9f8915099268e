/*
 * Turns what a core part answers into objects for QML: points, collections and spatial references
 * through javaScriptOwned, segments through their own factory, and the two index lookups as plain
 * ints. The functions are static and work on the part passed in, so nothing is kept between calls.
 */
#pragma once

#include "ImmutablePartImpl.h"
#include "ImmutablePointCollectionImpl.h"
#include "PointImpl.h"
#include "QmlImmutablePointCollection.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSegmentFactory.h"
#include "QmlSpatialReference.h"
#include "SegmentImpl.h"
#include "SpatialReferenceImpl.h"

// The reads that Part and ImmutablePart share over the core's part (a PartImpl is an ImmutablePartImpl).
class QmlPartReads
{
public:
    QmlPartReads() = delete;

    static QmlSpatialReference *spatialReference(const QGVImpl::ImmutablePartImpl &part)
    {
        return javaScriptOwned<QmlSpatialReference>(part.spatialReference());
    }
    static QmlPoint *point(const QGVImpl::ImmutablePartImpl &part, int pointIndex)
    {
        return javaScriptOwned<QmlPoint>(part.point(pointIndex));
    }
    static QmlPoint *startPoint(const QGVImpl::ImmutablePartImpl &part)
    {
        return javaScriptOwned<QmlPoint>(part.startPoint());
    }
    static QmlPoint *endPoint(const QGVImpl::ImmutablePartImpl &part)
    {
        return javaScriptOwned<QmlPoint>(part.endPoint());
    }
    static QmlImmutablePointCollection *points(const QGVImpl::ImmutablePartImpl &part)
    {
        return javaScriptOwned<QmlImmutablePointCollection>(part.points());
    }
    static QmlSegment *segment(const QGVImpl::ImmutablePartImpl &part, int segmentIndex)
    {
        return QmlSegmentFactory::create(part.segment(segmentIndex));
    }
    // The core reports two indexes in one call, through pointers; this function keeps the first
    // and the one below the second. If the call writes 4 and 3, this returns 4 and the other 3.
    static int segmentStartPointIndexFromPointIndex(const QGVImpl::ImmutablePartImpl &part, int pointIndex)
    {
        // Preset to -1, so an index that the core leaves unwritten comes back as -1 instead of an
        // indeterminate value.
        int starting = -1;
        int ending = -1;
        part.segmentIndexFromPointIndex(pointIndex, &starting, &ending);
        return starting;
    }
    static int segmentEndPointIndexFromPointIndex(const QGVImpl::ImmutablePartImpl &part, int pointIndex)
    {
        int starting = -1;
        int ending = -1;
        part.segmentIndexFromPointIndex(pointIndex, &starting, &ending);
        return ending;
    }
};
