#pragma once

#include "ST_Extent.h"

#include <QByteArray>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <limits>

class QDebug;
class QQmlEngine;
class ST_Geometry;
class ST_Projection;

// The owning handle through which the factory and collections hand out geometries of any kind.
using ST_GeometryPointer = QSharedPointer<ST_Geometry>;

// A geometry value: its kind, SRID (-1 unknown) and whether its coordinates carry Z and M values.
// Used itself only for null and invalid values; every other kind has its class. Values are read from
// WKB, EWKB and GeoPackage blobs, written as WKT and EWKT, and points also as blobs.
//
// The kinds' enumerators share their names with the classes: inside a geometry class a kind's class
// is reached through a member alias or "::".
class ST_Geometry
{
    Q_GADGET
    Q_PROPERTY(ST_Type type READ type)
    Q_PROPERTY(QString geometryType READ geometryType)
    Q_PROPERTY(int srid READ srid WRITE setSrid)
    Q_PROPERTY(bool isValid READ isValid)
    Q_PROPERTY(ST_Extent extent READ extent)
    Q_PROPERTY(int dimension READ dimension)
    Q_PROPERTY(bool is3d READ is3d)
    Q_PROPERTY(bool isMeasured READ isMeasured)
    Q_PROPERTY(int numGeometries READ numGeometries)

public:
    // 1 to 7 are the base type codes of WKB.
    // Based on int: apps can pass any number, which is then refused as unknown.
    enum ST_Type : int {
        ST_Invalid = -1,
        ST_Null = 0,
        ST_Point = 1,
        ST_LineString = 2,
        ST_Polygon = 3,
        ST_MultiPoint = 4,
        ST_MultiLineString = 5,
        ST_MultiPolygon = 6,
        ST_GeometryCollection = 7
    };
    Q_ENUM(ST_Type)
    // Based on int, as numbers read from blobs or given by apps must stay valid values.
    enum BinaryFormat : int { WKB = 0, EWKB = 1, GeoPackage = 2 };
    Q_ENUM(BinaryFormat)
    enum StringFormat : int { WKT = 0, EWKT = 1 };
    Q_ENUM(StringFormat)
    enum ByteOrder : int { XDR = 0, NDR = 1 };
    Q_ENUM(ByteOrder)

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    explicit ST_Geometry(ST_Type type = ST_Invalid, int srid = -1);
    virtual ~ST_Geometry();

    ST_Type type() const { return m_type; }
    QString geometryType() const { return geometryType(m_type); }
    int srid() const { return m_srid; }
    void setSrid(int srid) { m_srid = srid; }
    bool is3d() const { return m_hasZ; }
    bool isMeasured() const { return m_hasM; }
    // The binary reader takes the flags from a blob's type code; a point made with Z or M values for
    // writing sets them here.
    void setIs3d(bool hasZ) { m_hasZ = hasZ; }
    void setIsMeasured(bool hasM) { m_hasM = hasM; }

    // Not valid, or a null value.
    Q_INVOKABLE virtual bool isEmpty() const;
    Q_INVOKABLE virtual QString toString(StringFormat format = WKT) const;
    // The member at a 0-based index; null for an index out of range. Points, lines and polygons
    // give a copy of a point and null otherwise, since only points have a binary form.
    Q_INVOKABLE virtual ST_GeometryPointer geometryN(int index) const;
    virtual int dimension() const;
    virtual int numGeometries() const;
    virtual bool isValid() const;
    virtual ST_Extent extent() const;
    // Empties the members; type, SRID and flags stay.
    virtual void clear();
    virtual double distance(const ST_Geometry &other) const;
    virtual double azimuth(const ST_Geometry &other) const;
    // Reads one geometry of this kind, header included, never beyond `length` bytes; false when the
    // bytes end early or announce impossible counts.
    virtual bool setWkb(const char *&data, int &length);
    // Empty for every kind without a binary writer (all but points).
    virtual QByteArray toBinary(BinaryFormat format) const;
    virtual double x() const;
    virtual double y() const;
    virtual double z() const;
    virtual double m() const;
    virtual double xMin() const;
    virtual double yMin() const;
    virtual double zMin() const;
    virtual double mMin() const;
    virtual double xMax() const;
    virtual double yMax() const;
    virtual double zMax() const;
    virtual double mMax() const;
    virtual QVariant transform(const ST_Projection &source, const ST_Projection &target) const;
    virtual ST_GeometryPointer transformGeometry(
        const ST_Projection &source, const ST_Projection &target) const;

    // `geometry` holds a geometry value; NaN when it does not.
    Q_INVOKABLE double distance(const QVariant &geometry) const;
    Q_INVOKABLE double azimuth(const QVariant &geometry) const;
    // The projected value, invalid when either projection is not valid or projecting fails.
    Q_INVOKABLE QVariant transform(int srid) const;
    // `definition` is a proj4 definition text.
    Q_INVOKABLE QVariant transform(const QString &definition) const;
    QVariant transform(const ST_Projection &target) const;
    ST_GeometryPointer transformGeometry(const ST_Projection &target) const;
    ST_GeometryPointer transformGeometry(int srid) const;
    ST_GeometryPointer transformGeometry(const QString &definition) const;

    static QString geometryType(ST_Type type);
    static int dimension(ST_Type type);
    static bool isValidType(int type);
    static bool hasZ(unsigned int code);
    static bool hasM(unsigned int code);

    // The kind of the WKB header at `data`, or -1; sets the flags the code announces.
    static int getType(const char *data, int length, bool &hasZ, bool &hasM);
    static bool isWkb(const char *data, int length);
    static bool isWkb(const QByteArray &bytes);

    // Consumes byte order, type code and an EWKB SRID (which replaces this SRID) and takes the Z and M
    // flags from the code. The byte-order byte, or -1 (nothing consumed) when the header is cut short.
    int getWkbHeader(const char *&data, int &length);
    // Clears, then reads WKB (EWKB included). EWKB and GeoPackage are not read here.
    bool setBinary(BinaryFormat format, const char *&data, int &length);

    void initializeString(QString &text, StringFormat format) const;
    void initializeBinary(QByteArray &bytes, BinaryFormat format) const;

    // The engine that initialised the SQL module last ("STEngine"), for script values made outside a
    // call from QML; null when there is none.
    static QQmlEngine *engine();

protected:
    static QString number(double value);
    static bool readUInt32(const char *&data, int &length, quint32 &value);
    static bool readInt32(const char *&data, int &length, qint32 &value);
    static bool readDouble(const char *&data, int &length, double &value);
    static bool skip(const char *&data, int &length, int bytes);
    static void appendUInt32(QByteArray &bytes, quint32 value);
    static void appendDouble(QByteArray &bytes, double value);

    ST_Type m_type;
    int m_srid;
    bool m_hasZ = false;
    bool m_hasM = false;
};

QDebug operator<<(QDebug debug, const ST_Geometry &geometry);
QDebug operator<<(QDebug debug, const ST_GeometryPointer &geometry);

Q_DECLARE_METATYPE(ST_Geometry)
