/*
 * Describes a coordinate system given by ID or by well-known text, and answers for its unit, base
 * system, convergence and equality. The constructors ask PROJ, copy what describe() finds into
 * plain fields and remember it in process-wide caches, each behind a mutex. Work that needs a PROJ
 * object later, such as convergenceAngle, builds it again on the calling thread through
 * horizontalCrsOf. JSON members that fromJson does not know travel along and are written back by
 * toJsonObject.
 */
#include "SpatialReferenceImpl.h"

#include "PointImpl.h"
#include "ProjContext.h"
#include "UnitImpl.h"

#include <proj_experimental.h>

#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QPair>
#include <QtMath>

#include <cmath>
#include <limits>

namespace QGVImpl {

namespace {

// The methods of projections whose x wraps around the world: Mercator (1SP, 2SP, spherical), Popular
// Visualisation Pseudo Mercator, Equidistant Cylindrical (and spherical), Lambert Cylindrical Equal Area
// (and spherical).
const int s_cylindricalMethods[] = { 9804, 9805, 1026, 9841, 1024, 1028, 1029, 9835, 9834 };

// Takes ownership and gives back the object itself or, for a compound system, its part 0, which is
// the horizontal one. Null passes through.
ProjObject horizontalPart(ProjObject crs)
{
    if (crs && proj_get_type(crs.get()) == PJ_TYPE_COMPOUND_CRS)
        return ProjObject(proj_crs_get_sub_crs(ProjContext::current(), crs.get(), 0));
    return crs;
}

bool isGeographicCrs(const PJ *crs)
{
    const PJ_TYPE type = proj_get_type(crs);
    return type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS;
}

// The EPSG unit of an axis unit that carries no identifier, by its factor: the first of the common units
// with the same factor in PROJ's database.
int unitIdByFactor(double factor)
{
    static const int s_commonUnits[]
        = { 9001, 9002, 9003, 9036, 9030, 9093, 9096, 1033, 1025, 9101, 9102, 9105, 9103, 9104 };
    for (int id : s_commonUnits) {
        double known = 0;
        const QByteArray code = QByteArray::number(id);
        // The comparison is relative: a known factor of 0.3048 matches within about 3e-13. The
        // order of the list decides between units with equal factors.
        if (proj_uom_get_info_from_database(
                ProjContext::current(), "EPSG", code.constData(), nullptr, &known, nullptr)
            && known > 0 && qAbs(known - factor) <= 1e-12 * known)
            return id;
    }
    return -1;
}

// The first axis speaks for the whole system; -1 when there is no axis or its unit cannot be
// matched.
int unitIdOf(PJ *crs)
{
    PJ_CONTEXT *context = ProjContext::current();
    ProjObject cs(proj_crs_get_coordinate_system(context, crs));
    if (!cs || proj_cs_get_axis_count(context, cs.get()) < 1)
        return -1;
    double factor = 0;
    const char *authority = nullptr;
    const char *code = nullptr;
    if (!proj_cs_get_axis_info(
            context, cs.get(), 0, nullptr, nullptr, nullptr, &factor, nullptr, &authority, &code))
        return -1;
    bool ok = false;
    const int id = authority && code && QByteArray(authority) == "EPSG" ? QByteArray(code).toInt(&ok) : -1;
    // ok is still false for a missing identifier, another authority or a code that is no number;
    // the factor decides then.
    if (!ok)
        return unitIdByFactor(factor);
    // PROJ's "degree (supplier to define representation)" is the plain degree.
    return id == 9122 ? 9102 : id;
}

bool spansAllLongitudes(PJ *crs)
{
    double west = 0;
    double south = 0;
    double east = 0;
    double north = 0;
    if (!proj_get_area_of_use(ProjContext::current(), crs, &west, &south, &east, &north, nullptr))
        return false;
    // PROJ gives -1000 for an unknown bound, which fails the east test. An area from 0 to 6
    // degrees fails both.
    return west <= -180 && east >= 180;
}

bool hasCylindricalMethod(PJ *projected)
{
    PJ_CONTEXT *context = ProjContext::current();
    ProjObject operation(proj_crs_get_coordoperation(context, projected));
    if (!operation)
        return false;
    const char *authority = nullptr;
    const char *code = nullptr;
    if (!proj_coordoperation_get_method_info(context, operation.get(), nullptr, &authority, &code) || !code)
        return false;
    const int method = QByteArray(code).toInt();
    return std::find(std::begin(s_cylindricalMethods), std::end(s_cylindricalMethods), method)
        != std::end(s_cylindricalMethods);
}

// The horizontal CRS of a spatial reference again, from its ID or its text.
ProjObject horizontalCrsOf(const SpatialReferenceImpl &sr)
{
    if (sr.isEmpty())
        return nullptr;
    if (sr.wkid() != -1)
        return horizontalPart(ProjContext::crsFromCode(sr.wkid()));
    return horizontalPart(ProjContext::crsFromWkt(sr.wkText()));
}

int wholeNumber(const QJsonValue &value, bool *ok)
{
    *ok = false;
    if (!value.isDouble())
        return -1;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles: 4326.0 passes, while 4326.5, 0 and 2147483648 are refused.
    // No accepted number can thus be taken for the -1 that means no ID.
    if (number != std::floor(number) || number < 1 || number > std::numeric_limits<int>::max())
        return -1;
    *ok = true;
    return int(number);
}

} // namespace

SpatialReferenceImpl::SpatialReferenceImpl() = default;

SpatialReferenceImpl::SpatialReferenceImpl(int wkid)
    : SpatialReferenceImpl(wkid, -1)
{ }

// An ID that PROJ does not know still makes a non-empty reference: it keeps its number but has no
// text and the default description.
SpatialReferenceImpl::SpatialReferenceImpl(int wkid, int verticalWkid)
    : m_empty(false)
    , m_wkid(wkid)
    , m_verticalWkid(verticalWkid)
{
    // Made often (every declared WKID, every read of a base system) and always alike for one pair of IDs,
    // so PROJ is asked once per pair.
    static QMutex mutex;
    static QHash<QPair<int, int>, QPair<QString, Description>> known;
    const QPair<int, int> ids(wkid, verticalWkid);
    {
        // Held for the lookup alone. PROJ works without the lock, so two threads may read the same
        // pair at once; the later insert then replaces the first with the same answer.
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(ids);
        if (found != known.constEnd()) {
            m_wkText = found->first;
            setDescription(found->second);
            return;
        }
    }

    Description description;
    ProjObject crs = ProjContext::crsFromCode(wkid);
    if (crs) {
        if (verticalWkid == -1) {
            m_wkText = ProjContext::wkt(crs.get());
        } else {
            // A vertical ID that PROJ does not know as a vertical system leaves no text to show.
            ProjObject vertical = ProjContext::crsFromCode(verticalWkid);
            if (vertical && proj_get_type(vertical.get()) == PJ_TYPE_VERTICAL_CRS) {
                const QByteArray name
                    = QByteArray(proj_get_name(crs.get())) + " + " + proj_get_name(vertical.get());
                ProjObject compound(proj_create_compound_crs(
                    ProjContext::current(), name.constData(), crs.get(), vertical.get()));
                m_wkText = ProjContext::wkt(compound.get());
            }
        }
        description = describe(horizontalPart(std::move(crs)).get());
    }
    setDescription(description);
    const QMutexLocker lock(&mutex);
    // Apps use a few IDs; a flood of made-up ones from outside JSON must not grow without end.
    if (known.size() >= 4096)
        known.clear();
    known.insert(ids, qMakePair(m_wkText, description));
}

// The given text is kept as it is, even when PROJ cannot read it; the IDs then stay -1.
SpatialReferenceImpl::SpatialReferenceImpl(const QString &wkText)
    : m_empty(wkText.isEmpty())
    , m_wkText(wkText)
{
    if (m_empty)
        return;
    // Reading text, and above all PROJ's search for the system a text without identifier names, can take
    // a second; the same text is read again for every copy made from JSON or text, so what PROJ said is
    // kept for the last texts read.
    struct Known
    {
        int wkid = -1;
        int verticalWkid = -1;
        Description description;
    };
    static QMutex mutex;
    static QHash<QString, Known> known;
    {
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(wkText);
        if (found != known.constEnd()) {
            m_wkid = found->wkid;
            m_verticalWkid = found->verticalWkid;
            setDescription(found->description);
            return;
        }
    }

    Known read;
    ProjObject crs = ProjContext::crsFromWkt(wkText);
    if (crs) {
        if (proj_get_type(crs.get()) == PJ_TYPE_COMPOUND_CRS) {
            PJ_CONTEXT *context = ProjContext::current();
            // Must come before crs is replaced by its horizontal part, after which part 1 is out
            // of reach.
            read.verticalWkid
                = ProjContext::codeOf(ProjObject(proj_crs_get_sub_crs(context, crs.get(), 1)).get());
            crs = horizontalPart(std::move(crs));
            // Just codeOf here: the parts of a compound text get an ID only if they carry one.
            read.wkid = ProjContext::codeOf(crs.get());
        } else {
            // Text without an identifier names a known system only on a full match.
            read.wkid = ProjContext::identifiedCode(crs.get());
        }
        read.description = describe(crs.get());
    }
    m_wkid = read.wkid;
    m_verticalWkid = read.verticalWkid;
    setDescription(read.description);

    const QMutexLocker lock(&mutex);
    if (known.size() >= 256)
        known.clear();
    known.insert(wkText, read);
}

SpatialReferenceImpl::~SpatialReferenceImpl() = default;

// Collects what the getters need from a horizontal CRS; null gives the defaults. A CRS that is
// neither geographic nor projected gets its unit and nothing more.
SpatialReferenceImpl::Description SpatialReferenceImpl::describe(PJconsts *crs)
{
    Description description;
    if (!crs)
        return description;
    description.geographic = isGeographicCrs(crs);
    description.projected = proj_get_type(crs) == PJ_TYPE_PROJECTED_CRS;
    description.unitId = unitIdOf(crs);
    if (description.geographic) {
        description.pannable = true;
        description.baseWkid = ProjContext::identifiedCode(crs);
        description.baseWkText = ProjContext::wkt(crs);
    } else if (description.projected) {
        // Both are needed: a cylindrical system made for one country does not cover the world, and
        // a world-wide one of another method is not known to wrap in x.
        description.pannable = hasCylindricalMethod(crs) && spansAllLongitudes(crs);
        ProjObject base(proj_crs_get_geodetic_crs(ProjContext::current(), crs));
        if (base && isGeographicCrs(base.get())) {
            // The text is kept beside the ID since the ID may be -1; baseGeographic() then falls
            // back on it.
            description.baseWkid = ProjContext::identifiedCode(base.get());
            description.baseWkText = ProjContext::wkt(base.get());
        }
    }
    return description;
}

void SpatialReferenceImpl::setDescription(const Description &description)
{
    m_geographic = description.geographic;
    m_projected = description.projected;
    m_pannable = description.pannable;
    m_unitId = description.unitId;
    m_baseWkid = description.baseWkid;
    m_baseWkText = description.baseWkText;
}

// Null for anything but an object with a usable wkid or wkText. A wkid wins: if it is malformed
// the read fails, without a try at wkText.
std::shared_ptr<SpatialReferenceImpl> SpatialReferenceImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return nullptr;
    QJsonObject object = document.object();
    std::shared_ptr<SpatialReferenceImpl> sr;
    bool ok = false;
    if (object.contains(QLatin1String("wkid"))) {
        const int wkid = wholeNumber(object.value(QLatin1String("wkid")), &ok);
        if (!ok)
            return nullptr;
        int verticalWkid = -1;
        if (object.contains(QLatin1String("verticalWkid"))) {
            verticalWkid = wholeNumber(object.value(QLatin1String("verticalWkid")), &ok);
            if (!ok)
                return nullptr;
        }
        sr = std::make_shared<SpatialReferenceImpl>(wkid, verticalWkid);
    } else {
        const QJsonValue text = object.value(QLatin1String("wkText"));
        if (!text.isString() || text.toString().isEmpty())
            return nullptr;
        sr = std::make_shared<SpatialReferenceImpl>(text.toString());
    }
    // What is left is kept for toJsonObject: from {"wkid":4326,"note":"a"} the note survives a
    // round trip. The known names have to go, or a wkText passed over in favour of wkid would be
    // written back.
    for (const char *known : { "wkid", "verticalWkid", "wkText" })
        object.remove(QLatin1String(known));
    sr->m_unknownJson = object;
    return sr;
}

std::shared_ptr<SpatialReferenceImpl> SpatialReferenceImpl::wgs84()
{
    // Built at the first call and then shared by all callers; C++ lets one thread alone initialize
    // a local static.
    static const std::shared_ptr<SpatialReferenceImpl> instance
        = std::make_shared<SpatialReferenceImpl>(4326);
    return instance;
}

std::shared_ptr<SpatialReferenceImpl> SpatialReferenceImpl::webMercator()
{
    static const std::shared_ptr<SpatialReferenceImpl> instance
        = std::make_shared<SpatialReferenceImpl>(3857);
    return instance;
}

std::shared_ptr<UnitImpl> SpatialReferenceImpl::unit() const
{
    return m_unitId == -1 ? nullptr : UnitImpl::fromUnitId(m_unitId);
}

// For a geographic system this is the system itself without its vertical part. Each call makes a
// new object, mostly cheaply, as the constructors remember what PROJ said.
std::shared_ptr<SpatialReferenceImpl> SpatialReferenceImpl::baseGeographic() const
{
    if (m_baseWkid != -1)
        return std::make_shared<SpatialReferenceImpl>(m_baseWkid);
    if (!m_baseWkText.isEmpty())
        return std::make_shared<SpatialReferenceImpl>(m_baseWkText);
    return nullptr;
}

// Works in three steps: bring the point to longitude and latitude on this system's own base, ask
// PROJ for the projection's factors there, and convert the convergence to degrees. NaN stands for
// a failure at whichever step.
double SpatialReferenceImpl::convergenceAngle(const std::shared_ptr<PointImpl> &point) const
{
    const double nan = qQNaN();
    if (!point || point->isEmpty() || !(m_geographic || m_projected))
        return nan;
    // The axes of a geographic system follow the meridians, so there is no angle between them.
    if (m_geographic)
        return 0;

    PJ_CONTEXT *context = ProjContext::current();
    ProjObject crs = horizontalCrsOf(*this);
    if (!crs)
        return nan;
    ProjObject base(proj_crs_get_geodetic_crs(context, crs.get()));
    const std::shared_ptr<SpatialReferenceImpl> pointSr = point->spatialReference();
    // A point without a reference is read as being in this system. One with an empty reference is
    // not: it yields no CRS, and the answer is NaN.
    ProjObject source
        = pointSr && !pointSr->sameAs(*this) ? horizontalCrsOf(*pointSr) : horizontalCrsOf(*this);
    if (!base || !source)
        return nan;

    ProjObject transformation(
        proj_create_crs_to_crs_from_pj(context, source.get(), base.get(), nullptr, nullptr));
    if (!transformation)
        return nan;
    // The authority's axis order may put latitude first, as EPSG:4326 does. Normalizing makes the
    // input x, y and the output longitude, latitude, which lp.lam and lp.phi below count on.
    ProjObject lonLat(proj_normalize_for_visualization(context, transformation.get()));
    if (!lonLat)
        return nan;
    const PJ_COORD geographic = proj_trans(lonLat.get(), PJ_FWD, proj_coord(point->x(), point->y(), 0, 0));
    const double lon = geographic.lp.lam;
    const double lat = geographic.lp.phi;
    if (!std::isfinite(lon) || !std::isfinite(lat))
        return nan;

    // A failure of proj_factors is read from the object's error number, which could otherwise
    // still hold an earlier error.
    proj_errno_reset(crs.get());
    // proj_factors takes radians: 180 degrees goes in as about 3.1416.
    const PJ_FACTORS factors
        = proj_factors(crs.get(), proj_coord(qDegreesToRadians(lon), qDegreesToRadians(lat), 0, 0));
    if (proj_errno(crs.get()) != 0)
        return nan;
    return qRadiansToDegrees(factors.meridian_convergence);
}

bool SpatialReferenceImpl::operator==(const std::shared_ptr<SpatialReferenceImpl> &other) const
{
    return other && sameAs(*other);
}

bool SpatialReferenceImpl::sameAs(const SpatialReferenceImpl &other) const
{
    if (&other == this)
        return true;
    if (m_empty || other.m_empty)
        return m_empty && other.m_empty;
    // With an ID on either side the IDs decide, without asking PROJ; a text identified as 4326
    // thus equals a reference made from 4326.
    if (m_wkid != -1 || other.m_wkid != -1)
        return m_wkid == other.m_wkid && m_verticalWkid == other.m_verticalWkid;
    if (m_wkText == other.m_wkText)
        return true;
    // Neither side has an ID and the texts differ, so PROJ compares the meaning;
    // PJ_COMP_EQUIVALENT lets names and identifiers differ. Text that PROJ cannot read equals
    // nothing but the same text.
    const ProjObject mine = ProjContext::crsFromWkt(m_wkText);
    const ProjObject theirs = ProjContext::crsFromWkt(other.m_wkText);
    return mine && theirs && proj_is_equivalent_to(mine.get(), theirs.get(), PJ_COMP_EQUIVALENT);
}

bool SpatialReferenceImpl::equal(
    const std::shared_ptr<SpatialReferenceImpl> &a, const std::shared_ptr<SpatialReferenceImpl> &b)
{
    if (!a || !b)
        return !a && !b;
    return *a == b;
}

QJsonObject SpatialReferenceImpl::toJsonObject() const
{
    if (m_empty)
        return QJsonObject();
    // Starts from the members fromJson did not know. wkText is written only without an ID, so a
    // text that was identified comes out as its wkid.
    QJsonObject object = m_unknownJson;
    if (m_wkid != -1) {
        object.insert(QLatin1String("wkid"), m_wkid);
        if (m_verticalWkid != -1)
            object.insert(QLatin1String("verticalWkid"), m_verticalWkid);
    } else if (!m_wkText.isEmpty()) {
        object.insert(QLatin1String("wkText"), m_wkText);
    }
    return object;
}

QString SpatialReferenceImpl::toJson() const
{
    if (m_empty)
        return QString();
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

} // namespace QGVImpl
