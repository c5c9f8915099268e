/*
 * Holds the bounds, dimension flags and spatial reference id of a geometry as a plain value, open
 * to C++ through getters and to the meta-object system through properties.
 */
#pragma once

#include <QGeoRectangle>
#include <QMetaType>

#include <limits>

// The bounding box of a geometry value. No geometry computes one yet: every bound is NaN.
class ST_Extent
{
    // A MEMBER property without READ or CONSTANT can also be written through the meta-object, so a
    // getter may return a value set after construction. The srid has no property and is reached
    // from C++ only.
    Q_GADGET
    // Always invalid.
    Q_PROPERTY(QGeoRectangle rectangle READ rectangle)
    Q_PROPERTY(double minX MEMBER m_minX)
    Q_PROPERTY(double maxX MEMBER m_maxX)
    Q_PROPERTY(double minY MEMBER m_minY)
    Q_PROPERTY(double maxY MEMBER m_maxY)
    Q_PROPERTY(double minZ MEMBER m_minZ)
    Q_PROPERTY(double maxZ MEMBER m_maxZ)
    Q_PROPERTY(double minM MEMBER m_minM)
    Q_PROPERTY(double maxM MEMBER m_maxM)
    Q_PROPERTY(bool is3d MEMBER m_is3d)
    Q_PROPERTY(bool isMeasured MEMBER m_isMeasured)

public:
    // NaN marks an unknown bound. It compares unequal even to itself, so test for it with
    // std::isnan, not ==.
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    explicit ST_Extent(int srid = -1, double xMin = NaN, double yMin = NaN, double xMax = NaN,
        double yMax = NaN, double zMin = NaN, double zMax = NaN, double mMin = NaN, double mMax = NaN,
        bool is3d = false, bool isMeasured = false);

    int srid() const { return m_srid; }
    double minX() const { return m_minX; }
    double maxX() const { return m_maxX; }
    double minY() const { return m_minY; }
    double maxY() const { return m_maxY; }
    double minZ() const { return m_minZ; }
    double maxZ() const { return m_maxZ; }
    double minM() const { return m_minM; }
    double maxM() const { return m_maxM; }
    bool is3d() const { return m_is3d; }
    bool isMeasured() const { return m_isMeasured; }

    QGeoRectangle rectangle() const { return QGeoRectangle(); }

private:
    // Stays -1 unless the constructor is given another id.
    int m_srid;
    double m_minX;
    double m_maxX;
    double m_minY;
    double m_maxY;
    double m_minZ;
    double m_maxZ;
    double m_minM;
    double m_maxM;
    bool m_is3d;
    bool m_isMeasured;
};

Q_DECLARE_METATYPE(ST_Extent)
