#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

struct PJconsts;

namespace QGVImpl {

class PointImpl;
class UnitImpl;

// A coordinate system, read through PROJ: a well-known ID (EPSG, else ESRI), such an ID with a vertical
// one (a compound system), or well-known text. A value: it never changes once made. What PROJ does not
// know reports nothing made up: an unknown ID keeps its number but has no text, unit or base and is
// neither geographic nor projected; unreadable text likewise keeps its text.
//
// isPannable: a geographic system, or a projected one whose method is cylindrical (Mercator variants,
// equidistant or equal-area cylindrical) and whose area of use spans all longitudes; so 4326 and 3857 pan,
// a UTM zone does not.
class SpatialReferenceImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // The empty spatial reference: no ID (-1), no text.
    SpatialReferenceImpl();
    explicit SpatialReferenceImpl(int wkid);
    SpatialReferenceImpl(int wkid, int verticalWkid);
    explicit SpatialReferenceImpl(const QString &wkText);
    ~SpatialReferenceImpl() override;

    // {"wkid": 4326} with "verticalWkid" when set, or {"wkText": "..."}; other members are kept as unknown.
    // Null for text that is no JSON object or has neither a whole-number wkid nor a wkText.
    static std::shared_ptr<SpatialReferenceImpl> fromJson(const QString &json);
    // Shared objects made once per process.
    static std::shared_ptr<SpatialReferenceImpl> wgs84();
    static std::shared_ptr<SpatialReferenceImpl> webMercator();

    bool isEmpty() const { return m_empty; }
    int wkid() const { return m_wkid; }
    int verticalWkid() const { return m_verticalWkid; }
    // The text given, or PROJ's WKT2 (2019) text of the ID; empty when PROJ does not know the ID.
    QString wkText() const { return m_wkText; }
    bool isGeographic() const { return m_geographic; }
    bool isProjected() const { return m_projected; }
    bool isPannable() const { return m_pannable; }
    // The unit of the horizontal axes; PROJ's "degree (supplier to define representation)" (9122) is the
    // degree (9102). Null when unknown.
    std::shared_ptr<UnitImpl> unit() const;
    // The geographic system a projected one is based on, or a geographic system itself; null otherwise.
    std::shared_ptr<SpatialReferenceImpl> baseGeographic() const;

    // PROJ's meridian convergence at the point, in degrees: the angle between grid north and true north. A
    // point without spatial reference is taken in this one, any other is brought into this one's base
    // first. 0 for a geographic system; NaN for a null or empty point, a system that is neither geographic
    // nor projected, or a point PROJ cannot bring into the base.
    double convergenceAngle(const std::shared_ptr<PointImpl> &point) const;

    // Same IDs, or, between two without ID, the same system by PROJ. Null is equal to nothing.
    bool operator==(const std::shared_ptr<SpatialReferenceImpl> &other) const;
    // Null-safe: two nulls are equal, a null and a spatial reference are not.
    static bool equal(
        const std::shared_ptr<SpatialReferenceImpl> &a, const std::shared_ptr<SpatialReferenceImpl> &b);

    QJsonObject toJsonObject() const;
    // Empty text for the empty spatial reference.
    QString toJson() const;
    QJsonObject unknownJson() const { return m_unknownJson; }
    QJsonObject unsupportedJson() const { return QJsonObject(); }

private:
    struct Description
    {
        bool geographic = false;
        bool projected = false;
        bool pannable = false;
        int unitId = -1;
        int baseWkid = -1;
        QString baseWkText;
    };

    // The flags, unit and base of a horizontal CRS.
    static Description describe(PJconsts *crs);
    void setDescription(const Description &description);
    bool sameAs(const SpatialReferenceImpl &other) const;

    bool m_empty = true;
    int m_wkid = -1;
    int m_verticalWkid = -1;
    QString m_wkText;
    bool m_geographic = false;
    bool m_projected = false;
    bool m_pannable = false;
    int m_unitId = -1;
    int m_baseWkid = -1;
    QString m_baseWkText;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SpatialReferenceImpl>)
