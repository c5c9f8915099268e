#pragma once

#include "GeometryBuilderImpl.h"
#include "GeometryModel.h"

#include <QList>

namespace QGVImpl {

class PartCollectionImpl;
class PointImpl;

// Base of the polyline and polygon builders, over a part collection of their own or one handed to them
// (setParts shares it; a null collection gives the builder a new empty one).
//
// Points are added to the last part; a first part is made when there is none. A point without x or y, or
// one whose spatial reference differs from the builder's (a missing one matches any), is not added: -1.
class MultipartBuilderImpl : public GeometryBuilderImpl
{
    Q_OBJECT

public:
    ~MultipartBuilderImpl() override;

    bool isSketchValid() const override;
    bool hasZ() const override;
    bool hasM() const override;
    bool isEmpty() const override;
    // Also the spatial reference of the builder's parts.
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference) override;

    // The builder's own parts: edits through it change the sketch.
    std::shared_ptr<PartCollectionImpl> parts() const { return m_parts; }
    void setParts(const std::shared_ptr<PartCollectionImpl> &parts);

    // The new point's index in its part, or -1.
    int addPoint(const std::shared_ptr<PointImpl> &point);
    int addPoint(double x, double y);
    int addPoint(double x, double y, double z);
    void addPoints(const QList<std::shared_ptr<PointImpl>> &points);

protected:
    // minimumPoints: the points one part needs for a valid sketch.
    MultipartBuilderImpl(bool rings, int minimumPoints);
    // The points of the parts that have any.
    QVector<GeometryModel::Path> paths() const;
    void replaceContent(const std::shared_ptr<GeometryImpl> &geometry) override;

private:
    int add(const Vertex &vertex);

    std::shared_ptr<PartCollectionImpl> m_parts;
    bool m_rings;
    int m_minimumPoints;
};

} // namespace QGVImpl
