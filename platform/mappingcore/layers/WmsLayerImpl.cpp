/*
 * Shows a WMS as a map layer: it reads the service's capabilities, builds a tree of sublayers, and
 * turns a view into GetMap and GetFeatureInfo URLs. loadContent must succeed first, because
 * applyCapabilities fills the sublayers, version, reference codes and formats that the URL
 * builders read. Drawing runs from picture through mapUrl and mapParameters to a ServiceViewImage,
 * which fetches the image. A change in a sublayer travels up the tree as drawingChanged until it
 * reaches the layer's own signal. Identify sends one request per queried sublayer and merges the
 * answers once the last one is in.
 */
#include "WmsLayerImpl.h"

#include "AttributeListImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "OgcCapabilities.h"
#include "ServiceRequest.h"
#include "ServiceViewImage.h"
#include "SpatialReferenceImpl.h"
#include "TimeExtentImpl.h"
#include "TimeValueImpl.h"
#include "WmsFeatureImpl.h"
#include "WmsFeatureInfo.h"
#include "WmsLayerInfoImpl.h"
#include "WmsServiceImpl.h"
#include "WmsServiceInfoImpl.h"

#include <QDateTime>
#include <QRegularExpression>

#include <functional>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;
using Qelvo::TerrikRuntime::MapServiceImageFormat;
using Qelvo::TerrikRuntime::WmsVersion;

namespace {

std::shared_ptr<ErrorImpl> wmsLayerError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// The bit-depth variants have MIME types of their own, while plain PNG, the combined JPGPNG and
// whatever else is not listed fall to image/png.
QString wmsFormatMime(MapServiceImageFormat format)
{
    switch (format) {
    case MapServiceImageFormat::MapServiceImageFormatPNG8:
        return QStringLiteral("image/png8");
    case MapServiceImageFormat::MapServiceImageFormatPNG24:
        return QStringLiteral("image/png24");
    case MapServiceImageFormat::MapServiceImageFormatPNG32:
        return QStringLiteral("image/png32");
    case MapServiceImageFormat::MapServiceImageFormatJPG:
        return QStringLiteral("image/jpeg");
    case MapServiceImageFormat::MapServiceImageFormatBMP:
        return QStringLiteral("image/bmp");
    case MapServiceImageFormat::MapServiceImageFormatGIF:
        return QStringLiteral("image/gif");
    case MapServiceImageFormat::MapServiceImageFormatTIFF:
        return QStringLiteral("image/tiff");
    default:
        return QStringLiteral("image/png");
    }
}

// Searches depth first and tests a layer before its nested ones, so with a name used twice the
// first in document order wins. Returns null when no layer at any depth has the name.
std::shared_ptr<WmsLayerInfoImpl> wmsFindLayer(
    const QList<std::shared_ptr<WmsLayerInfoImpl>> &layers, const QString &name)
{
    for (const auto &layer : layers) {
        if (layer->name() == name)
            return layer;
        if (auto found = wmsFindLayer(layer->sublayerInfos(), name))
            return found;
    }
    return nullptr;
}

// Looks only at the nested sublayers, at every depth; the visibility of the sublayer passed in is
// the caller's to check. True for a sublayer without children.
bool wmsAllVisible(const WmsSublayerImpl &sublayer)
{
    for (const auto &child : sublayer.sublayers()) {
        if (!child->isVisible() || !wmsAllVisible(*child))
            return false;
    }
    return true;
}

// Gathers the names for LAYERS and, index by index, the styles for STYLES; the two lists must stay
// equally long. A named group is asked for by its own name only while everything below it is
// visible, since the server would draw hidden children too. With group "roads" holding "main" and
// a hidden "minor", the result is just "main".
void wmsCollect(const WmsSublayerImpl &sublayer, QStringList *names, QStringList *styles)
{
    // A hidden sublayer hides its whole branch, whatever the visibility of its children.
    if (!sublayer.isVisible())
        return;
    const auto info = sublayer.sublayerInfo();
    if (info && !info->name().isEmpty() && wmsAllVisible(sublayer)) {
        names->append(info->name());
        styles->append(sublayer.currentStyle());
        return;
    }
    for (const auto &child : sublayer.sublayers())
        wmsCollect(*child, names, styles);
}

// The sublayers an identify asks about: visible ones the service can query, by name (a queried layer
// answers for its nested layers), else their visible nested layers.
void wmsQueried(
    const std::shared_ptr<WmsSublayerImpl> &sublayer, QList<std::shared_ptr<WmsSublayerImpl>> *queried)
{
    if (!sublayer->isVisible())
        return;
    // The recursion stops at a sublayer that is queried, so its nested layers are not asked a
    // second time on their own.
    const auto info = sublayer->sublayerInfo();
    if (info && !info->name().isEmpty() && info->queryable()) {
        queried->append(sublayer);
        return;
    }
    for (const auto &child : sublayer->sublayers())
        wmsQueried(child, queried);
}

// An ISO 8601 period of one unit ("P1Y", "PT6H"); null for any other.
std::shared_ptr<TimeValueImpl> wmsPeriod(const QString &text)
{
    // The two alternatives keep the date units apart from the time units, because M means months
    // before the T and minutes after it. A compound period such as "P1Y6M" does not match and
    // gives null.
    static const QRegularExpression pattern(
        QStringLiteral("^P(?:(\\d+(?:\\.\\d+)?)([YMWD])|T(\\d+(?:\\.\\d+)?)([HMS]))$"));
    const auto match = pattern.match(text.trimmed().toUpper());
    if (!match.hasMatch())
        return nullptr;
    using Qelvo::TerrikRuntime::TimeUnit;
    // Groups 1 and 2 are filled for a date period, 3 and 4 for a time period: "PT6H" leaves group
    // 1 empty and yields 6 from group 3 and H from group 4.
    const bool date = !match.captured(1).isEmpty();
    const double amount = (date ? match.captured(1) : match.captured(3)).toDouble();
    const QChar unit = (date ? match.captured(2) : match.captured(4)).at(0);
    TimeUnit timeUnit = TimeUnit::TimeUnitSeconds;
    if (date) {
        timeUnit = unit == QLatin1Char('Y') ? TimeUnit::TimeUnitYears
            : unit == QLatin1Char('M')      ? TimeUnit::TimeUnitMonths
            : unit == QLatin1Char('W')      ? TimeUnit::TimeUnitWeeks
                                            : TimeUnit::TimeUnitDays;
    } else {
        timeUnit = unit == QLatin1Char('H') ? TimeUnit::TimeUnitHours
            : unit == QLatin1Char('M')      ? TimeUnit::TimeUnitMinutes
                                            : TimeUnit::TimeUnitSeconds;
    }
    return std::make_shared<TimeValueImpl>(amount, timeUnit);
}

// The time dimension's values ("t1,t2", "start/end/period", lists of both): their earliest and latest
// instant and the first period. Values that are no ISO 8601 time are left out.
void wmsTimeSpan(
    const QString &text, QDateTime *first, QDateTime *last, std::shared_ptr<TimeValueImpl> *period)
{
    // Both outputs start invalid and are set from the same instants, so either both end up valid
    // or neither does. The item "2000-01-01/2010-01-01/P1Y" gives first 2000, last 2010 and a
    // period of one year; a lone instant serves as both first and last.
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('/'));
        // At most the first two parts are instants; a third one is the period and must not be
        // parsed as a time.
        for (int i = 0; i < qMin(2, parts.size()); ++i) {
            const QDateTime time = QDateTime::fromString(parts.at(i).trimmed(), Qt::ISODate);
            if (!time.isValid())
                continue;
            if (!first->isValid() || time < *first)
                *first = time;
            if (!last->isValid() || time > *last)
                *last = time;
        }
        if (parts.size() == 3 && !*period)
            *period = wmsPeriod(parts.at(2));
    }
}

} // namespace

WmsSublayerImpl::WmsSublayerImpl() = default;

// Builds the whole subtree, since each child is constructed by this same constructor from its own
// info. With a null info the sublayer stays without name, scales, style and children.
WmsSublayerImpl::WmsSublayerImpl(const std::shared_ptr<WmsLayerInfoImpl> &info)
    : m_info(info)
{
    if (!info)
        return;
    setName(info->title().isEmpty() ? info->name() : info->title());
    // The largest denominator is the smallest scale shown, the map's minimum scale.
    setMinScale(info->maxScaleDenominator());
    // A layer with denominators from 1000 to 50000 gets a minimum scale of 50000 and a maximum
    // scale of 1000.
    setMaxScale(info->minScaleDenominator());
    // The first listed style is the starting one; value(0) gives an empty string for a layer
    // without styles, where at(0) would be out of range.
    m_currentStyle = info->styles().value(0);
    QList<std::shared_ptr<LayerContentImpl>> contents;
    for (const auto &childInfo : info->sublayerInfos()) {
        auto child = std::make_shared<WmsSublayerImpl>(childInfo);
        // Passes a child's change on as this sublayer's own, so that a change deep in the tree
        // climbs one level at a time to the layer.
        connect(child.get(), &WmsSublayerImpl::drawingChanged, this, &WmsSublayerImpl::drawingChanged);
        m_sublayers.append(child);
        contents.append(child);
    }
    // The same child objects are held twice: m_sublayers keeps their WMS type for the request code
    // here, and the base class gets them as general layer contents.
    setSubLayerContents(contents);
}

WmsSublayerImpl::~WmsSublayerImpl() = default;

void WmsSublayerImpl::setCurrentStyle(const QString &style)
{
    m_currentStyle = style;
    emit drawingChanged();
}

// Visibility decides which names go into LAYERS, so a change calls for a new map image as well as
// the base class's own handling.
void WmsSublayerImpl::setVisible(bool visible)
{
    LayerContentImpl::setVisible(visible);
    emit drawingChanged();
}

WmsLayerImpl::WmsLayerImpl()
    : m_image(new ServiceViewImage(this, this))
{
    connect(m_image, &ServiceViewImage::imageChanged, this, &LayerImpl::drawingChanged);
    // The signal comes in two forms: a non-empty error says why the request failed, while an empty
    // one means that the body received is no image.
    connect(m_image, &ServiceViewImage::failed, this, [this](const QString &error, const QByteArray &body) {
        const QString where = ServiceRequest::displayUrl(url());
        if (!error.isEmpty()) {
            emit errorOccurred(
                wmsLayerError(QStringLiteral("The map of the WMS layer %1 failed: %2").arg(where, error)));
            return;
        }
        // A WMS answers a failed GetMap with an exception document.
        WmsCapabilities ignored;
        QString reason;
        // The parser is run only for the reason it reports; the capabilities it fills are thrown
        // away. The body is cut to 64 KiB, so a large answer is not parsed in full just for a
        // message.
        OgcCapabilities::readWms(body.left(64 * 1024), &ignored, &reason);
        emit errorOccurred(
            wmsLayerError(QStringLiteral("The map of the WMS layer %1 is no image%2")
                              .arg(where, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason)));
    });
}

WmsLayerImpl::~WmsLayerImpl() = default;

void WmsLayerImpl::setUrl(const QUrl &url)
{
    RemoteResourceImpl::setUrl(url);
    // The version is the service's: unknown again until the new one loads.
    m_version = WmsVersion::WmsVersionV130;
}

// The format enters the GetMap URL through formatMime, so the layer has to be drawn again for the
// change to show.
void WmsLayerImpl::setPreferredImageFormat(MapServiceImageFormat format)
{
    m_preferredImageFormat = format;
    emit drawingChanged();
}

// The interval is no part of the request URL, so it goes to the image alone and no redraw is
// signalled.
void WmsLayerImpl::setRefreshInterval(unsigned long long interval)
{
    m_refreshInterval = interval;
    m_image->setRefreshInterval(interval);
}

// These parameters are added to the GetCapabilities, GetMap and GetFeatureInfo requests alike. The
// signal only leads to a new drawing; the capabilities are not read again.
void WmsLayerImpl::setCustomParameters(const QMap<QString, QString> &parameters)
{
    m_customParameters = parameters;
    emit drawingChanged();
}

// Checks the URL and the choice of layers before any request goes out, then fetches the
// capabilities, parses them and applies them. The result goes to done: null for success, an error
// otherwise.
void WmsLayerImpl::loadContent(const LoadDone &done)
{
    // A layer of a portal item loads from the service the item names.
    if (loadItemService(url(), done, [this, done](const QUrl &service) {
            setUrl(service);
            loadContent(done);
        }))
        return;
    const QString scheme = url().scheme().toLower();
    if (url().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        done(wmsLayerError(QStringLiteral("The WMS layer needs an http or https URL to load from.")));
        return;
    }
    // Either list is enough: names are looked up in the capabilities, infos are used as they are.
    if (m_layerNames.isEmpty() && m_layerInfos.isEmpty()) {
        done(wmsLayerError(QStringLiteral("The WMS layer needs layer names or layer infos to show.")));
        return;
    }
    QList<QPair<QString, QString>> pairs = { { QStringLiteral("SERVICE"), QStringLiteral("WMS") },
        { QStringLiteral("REQUEST"), QStringLiteral("GetCapabilities") } };
    for (auto it = m_customParameters.cbegin(); it != m_customParameters.cend(); ++it)
        pairs.append({ it.key(), it.value() });
    // Taken before the request starts, so that a later message names the address that was asked
    // even if the URL has changed since.
    const QString where = ServiceRequest::displayUrl(url());
    ServiceRequest::get(this, WmsServiceImpl::withParameters(url(), pairs), this, OgcCapabilities::maxBytes,
        [this, done, where](const ServiceRequest::Answer &answer) {
            if (!answer.ok()) {
                done(wmsLayerError(
                    QStringLiteral("Failed to load the WMS layer %1: %2").arg(where, answer.error)));
                return;
            }
            OgcCapabilities::readWmsLater(
                this, answer.body, [this, done, where](WmsCapabilities &capabilities, const QString &error) {
                    QString reason = error;
                    // A parse error skips applyCapabilities, and a refusal by applyCapabilities
                    // puts its own text in reason, so both end in the same message below.
                    if (reason.isEmpty() && applyCapabilities(capabilities, &reason)) {
                        done(nullptr);
                        // Comes after done because picture returns null until the load status is
                        // Loaded.
                        emit drawingChanged();
                        return;
                    }
                    done(wmsLayerError(
                        QStringLiteral("Failed to load the WMS layer %1: %2").arg(where, reason)));
                });
        });
}

// Takes over what the service offers and rebuilds the sublayers. The names are resolved before the
// first member is assigned, so on false the layer keeps its earlier state and reason holds the
// cause.
bool WmsLayerImpl::applyCapabilities(const WmsCapabilities &capabilities, QString *reason)
{
    auto serviceInfo = std::make_shared<WmsServiceInfoImpl>(capabilities);
    // Layer infos that are already set take precedence over names; the names are only looked up
    // when there are none.
    QList<std::shared_ptr<WmsLayerInfoImpl>> chosen = m_layerInfos;
    if (chosen.isEmpty()) {
        for (const QString &name : m_layerNames) {
            auto layer = wmsFindLayer(serviceInfo->layerInfos(), name);
            if (!layer) {
                *reason = QStringLiteral("the service has no layer named %1").arg(name);
                // One unknown name fails the whole load, even if the other names were found.
                return false;
            }
            chosen.append(layer);
        }
    }
    m_serviceInfo = serviceInfo;
    m_version = capabilities.version;
    m_featureInfoFormats = capabilities.featureInfoFormats;
    m_layerInfos = chosen;
    // Fills the names from the infos only when none were given, so names set by the caller are
    // kept.
    if (m_layerNames.isEmpty()) {
        for (const auto &info : chosen)
            m_layerNames.append(info->name());
    }
    m_sublayers.clear();
    QList<std::shared_ptr<LayerContentImpl>> contents;
    std::shared_ptr<EnvelopeImpl> extent;
    // Ends up as the reference codes that all chosen layers share, because one GetMap asks for
    // them together in a single reference. Codes 4326, 3857 and 25832 in the first layer and 3857
    // and 4326 in the second leave 4326 and 3857.
    m_offeredCodes.clear();
    for (int i = 0; i < chosen.size(); ++i) {
        const auto &info = chosen.at(i);
        auto sublayer = std::make_shared<WmsSublayerImpl>(info);
        connect(sublayer.get(), &WmsSublayerImpl::drawingChanged, this, &LayerImpl::drawingChanged);
        m_sublayers.append(sublayer);
        contents.append(sublayer);
        QList<int> codes;
        for (const auto &reference : info->spatialReferences())
            codes.append(reference->wkid());
        if (i == 0) {
            m_offeredCodes = codes;
        } else {
            // Runs backwards so that removing an entry does not shift those still to be tested.
            // The first layer's order is kept, which matters where the first code becomes the
            // layer's reference.
            for (int k = m_offeredCodes.size() - 1; k >= 0; --k) {
                if (!codes.contains(m_offeredCodes.at(k)))
                    m_offeredCodes.removeAt(k);
            }
        }
        // Grows the extent to the union of the layers' boxes. Layers without a box are passed
        // over, and the extent stays null if none has one.
        if (const auto box = info->extent()) {
            extent = extent ? std::make_shared<EnvelopeImpl>(qMin(extent->xMin(), box->xMin()),
                         qMin(extent->yMin(), box->yMin()), qMax(extent->xMax(), box->xMax()),
                         qMax(extent->yMax(), box->yMax()), SpatialReferenceImpl::wgs84())
                            : std::make_shared<EnvelopeImpl>(box->xMin(), box->yMin(), box->xMax(),
                                box->yMax(), SpatialReferenceImpl::wgs84());
        }
    }
    setSubLayerContents(contents);
    setFullExtentInternal(extent);
    // Shared by the loop below, so the span covers the times of all chosen layers and the period
    // is the first one found in any of them.
    QDateTime firstTime;
    QDateTime lastTime;
    std::shared_ptr<TimeValueImpl> period;
    for (const auto &info : chosen)
        wmsTimeSpan(info->timeExtent(), &firstTime, &lastTime, &period);
    // Testing the first instant is enough, as wmsTimeSpan sets both from the same values. Without
    // a readable time the layer gets a null time extent.
    const bool timed = firstTime.isValid();
    if (setTimeInfo(timed ? std::make_shared<TimeExtentImpl>(firstTime, lastTime) : nullptr, timed, period))
        emit fullTimeExtentChanged();
    // WGS 84 is preferred when the layers share it, and is also the fallback when no code is
    // known; otherwise the first shared code is used.
    if (m_offeredCodes.contains(4326) || m_offeredCodes.isEmpty())
        setSpatialReferenceInternal(SpatialReferenceImpl::wgs84());
    else
        setSpatialReferenceInternal(std::make_shared<SpatialReferenceImpl>(m_offeredCodes.first()));
    // Name and description come from the service only where they are still empty, so texts set
    // beforehand survive the load.
    if (name().isEmpty())
        setName(capabilities.title);
    if (description().isEmpty())
        setDescription(capabilities.abstract);
    return true;
}

// Walks the top sublayers in order and fills styles in step with the returned names, so that both
// can be joined into LAYERS and STYLES as they are.
QStringList WmsLayerImpl::visibleLayers(QStringList *styles) const
{
    QStringList names;
    for (const auto &sublayer : m_sublayers)
        wmsCollect(*sublayer, &names, styles);
    return names;
}

// Picks the FORMAT value in steps: the preferred format if offered, then its closest relatives in
// order, then the first format offered. If PNG32 is wanted and the service has only JPG and PNG,
// the answer is image/png.
QString WmsLayerImpl::formatMime() const
{
    QList<MapServiceImageFormat> offered;
    if (m_serviceInfo)
        offered = m_serviceInfo->imageFormats();
    const MapServiceImageFormat wanted = m_preferredImageFormat;
    if (offered.contains(wanted))
        return wmsFormatMime(wanted);
    QList<MapServiceImageFormat> near;
    using F = MapServiceImageFormat;
    switch (wanted) {
    case F::MapServiceImageFormatJPG:
        near = { F::MapServiceImageFormatJPG, F::MapServiceImageFormatPNG };
        break;
    case F::MapServiceImageFormatPNG8:
    case F::MapServiceImageFormatPNG24:
    case F::MapServiceImageFormatPNG32:
        near = { F::MapServiceImageFormatPNG, F::MapServiceImageFormatPNG32, F::MapServiceImageFormatPNG24,
            F::MapServiceImageFormatPNG8 };
        break;
    // This choice has no MIME type of its own, so PNG is tried first and JPG after it.
    case F::MapServiceImageFormatJPGPNG:
        near = { F::MapServiceImageFormatPNG, F::MapServiceImageFormatJPG };
        break;
    default:
        near = { F::MapServiceImageFormatPNG, F::MapServiceImageFormatPNG32, F::MapServiceImageFormatPNG24 };
        break;
    }
    for (const auto format : near) {
        if (offered.contains(format))
            return wmsFormatMime(format);
    }
    // With no formats known, for example before the capabilities are loaded, PNG is asked for.
    return offered.isEmpty() ? wmsFormatMime(F::MapServiceImageFormatPNG) : wmsFormatMime(offered.first());
}

// Returns an empty URL when mapParameters finds nothing to ask for, such as when no sublayer is
// visible; picture then draws nothing.
QUrl WmsLayerImpl::mapUrl(const ViewState &view) const
{
    QStringList styles;
    const QStringList layers = visibleLayers(&styles);
    const auto pairs = mapParameters(view, layers, styles, QStringLiteral("GetMap"));
    return pairs.isEmpty() ? QUrl() : WmsServiceImpl::withParameters(url(), pairs);
}

// Asks about a single sublayer with the same parameters as a map of that sublayer alone, plus the
// query's own. Empty for a sublayer without a name, as a WMS can only be asked for named layers.
QUrl WmsLayerImpl::featureInfoUrl(
    const ViewState &view, const WmsSublayerImpl &sublayer, const QString &format, int count) const
{
    const auto info = sublayer.sublayerInfo();
    if (!info || info->name().isEmpty())
        return {};
    auto pairs = mapParameters(
        view, { info->name() }, { sublayer.currentStyle() }, QStringLiteral("GetFeatureInfo"));
    if (pairs.isEmpty())
        return {};
    const bool v130 = m_version == WmsVersion::WmsVersionV130;
    // The point is the centre of the request's image.
    pairs.append({ QStringLiteral("QUERY_LAYERS"), info->name() });
    pairs.append({ QStringLiteral("INFO_FORMAT"), format });
    // Keeps the count between 1 and 1000, so a zero or negative count still asks for one feature.
    pairs.append({ QStringLiteral("FEATURE_COUNT"), QString::number(qBound(1, count, 1000)) });
    pairs.append(
        { v130 ? QStringLiteral("I") : QStringLiteral("X"), QString::number(view.pixelSize.width() / 2) });
    pairs.append(
        { v130 ? QStringLiteral("J") : QStringLiteral("Y"), QString::number(view.pixelSize.height() / 2) });
    return WmsServiceImpl::withParameters(url(), pairs);
}

// Builds the parameters shared by GetMap and GetFeatureInfo. An empty list means that no request
// can be made, and both callers turn it into an empty URL.
QList<QPair<QString, QString>> WmsLayerImpl::mapParameters(
    const ViewState &view, const QStringList &layers, const QStringList &styles, const QString &request) const
{
    if (view.pixelSize.isEmpty() || m_sublayers.isEmpty() || layers.isEmpty())
        return {};
    // The view's reference wins over the layer's own, and 4326 is used when neither exists.
    const auto reference = view.spatialReference ? view.spatialReference : spatialReference();
    const int code = reference ? reference->wkid() : 4326;
    // A reference outside the shared codes gives no request at all. An empty list of codes is
    // taken as no restriction.
    if (!m_offeredCodes.isEmpty() && !m_offeredCodes.contains(code))
        return {};
    const bool v130 = m_version == WmsVersion::WmsVersionV130;
    // WMS 1.3.0 follows the axis order of the reference, which puts latitude first for EPSG:4326;
    // the 1.1 versions put x first throughout. Longitudes 5 to 10 and latitudes 45 to 50 give
    // "45,5,50,10" in 1.3.0 and "5,45,10,50" before it. A wrong order would ask for another place.
    const bool latitudeFirst = v130 && reference && reference->isGeographic();
    // Seventeen significant digits carry a double through text without loss; the default of six
    // would shift the box at large scales.
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    const QString box = latitudeFirst
        ? QStringList { number(view.bottom()), number(view.left()), number(view.top()), number(view.right()) }
              .join(QLatin1Char(','))
        : QStringList { number(view.left()), number(view.bottom()), number(view.right()), number(view.top()) }
              .join(QLatin1Char(','));
    QString versionText = QStringLiteral("1.3.0");
    if (m_version == WmsVersion::WmsVersionV111)
        versionText = QStringLiteral("1.1.1");
    else if (m_version == WmsVersion::WmsVersionV110)
        versionText = QStringLiteral("1.1.0");
    QList<QPair<QString, QString>> pairs = { { QStringLiteral("SERVICE"), QStringLiteral("WMS") },
        { QStringLiteral("VERSION"), versionText }, { QStringLiteral("REQUEST"), request },
        { QStringLiteral("LAYERS"), layers.join(QLatin1Char(',')) },
        { QStringLiteral("STYLES"), styles.join(QLatin1Char(',')) },
        { v130 ? QStringLiteral("CRS") : QStringLiteral("SRS"), QStringLiteral("EPSG:%1").arg(code) },
        { QStringLiteral("BBOX"), box }, { QStringLiteral("WIDTH"), QString::number(view.pixelSize.width()) },
        { QStringLiteral("HEIGHT"), QString::number(view.pixelSize.height()) },
        { QStringLiteral("FORMAT"), formatMime() },
        { QStringLiteral("TRANSPARENT"), QStringLiteral("TRUE") } };
    for (auto it = m_customParameters.cbegin(); it != m_customParameters.cend(); ++it)
        pairs.append({ it.key(), it.value() });
    return pairs;
}

// Finds the features at the centre of the request's view. The result comes through done: with no
// hits and no error when nothing can be queried, with an error text when a request or its reading
// fails.
void WmsLayerImpl::identify(
    QObject *context, const LayerIdentifyRequest &request, const LayerIdentifyDone &done)
{
    QList<std::shared_ptr<WmsSublayerImpl>> queried;
    for (const auto &sublayer : qAsConst(m_sublayers))
        wmsQueried(sublayer, &queried);
    // Drops sublayers that are not shown at the view's scale, from the back so that the remaining
    // indexes stay valid.
    for (int i = queried.size() - 1; i >= 0; --i) {
        if (!queried.at(i)->isVisibleAtScale(request.view.scale()))
            queried.removeAt(i);
    }
    if (queried.isEmpty()) {
        done({}, false, QString());
        return;
    }
    const QString where = ServiceRequest::displayUrl(url());
    const QString format = WmsFeatureInfo::chooseFormat(m_featureInfoFormats);
    if (format.isEmpty()) {
        done({}, false,
            QStringLiteral("The WMS %1 offers no feature information format this core reads.").arg(where));
        return;
    }
    const auto reference = request.view.spatialReference ? request.view.spatialReference : spatialReference();
    // One request per queried sublayer, so that each answer belongs to its sublayer; the hits keep the
    // sublayers' order, whatever order the answers come in.
    struct Gathering
    {
        QVector<QList<LayerIdentifyHit>> hits;
        int waiting = 0;
        QString error;
    };
    // Shared by the answer callbacks, which run after this method has returned; the last of them
    // to go releases it.
    auto gathering = std::make_shared<Gathering>();
    gathering->hits.resize(queried.size());
    // Set to the full number before the loop starts. Counting up per request would let a finish
    // call made inside the loop reach zero and report too early.
    gathering->waiting = queried.size();
    const int maximum = request.maximum;
    // Called once for each queried sublayer; only the call that brings the count to zero reports.
    // A single error then replaces all hits, including those of sublayers that answered well.
    const auto finish = [gathering, done, maximum] {
        if (--gathering->waiting > 0)
            return;
        if (!gathering->error.isEmpty()) {
            done({}, false, gathering->error);
            return;
        }
        QList<LayerIdentifyHit> all;
        bool exceeded = false;
        for (const auto &hits : qAsConst(gathering->hits)) {
            for (const auto &hit : hits) {
                // With a maximum of 10, an eleventh hit is not added but sets exceeded. The break
                // leaves only the inner loop, and a later sublayer with hits stops here at its
                // first one.
                if (all.size() >= maximum) {
                    exceeded = true;
                    break;
                }
                all.append(hit);
            }
        }
        done(all, exceeded, QString());
    };
    for (int i = 0; i < queried.size(); ++i) {
        const auto sublayer = queried.at(i);
        // Asks for one feature more than is wanted, so that a surplus can be noticed when the hits
        // are merged.
        const QUrl asked = featureInfoUrl(request.view, *sublayer, format, maximum + 1);
        if (asked.isEmpty()) {
            // A sublayer without a request still has to be counted off, or the waiting count would
            // never reach zero and done would not be called.
            finish();
            continue;
        }
        ServiceRequest::get(context, asked, this, MaximumFeatureInfoBytes,
            [gathering, finish, i, sublayer, format, reference, where](const ServiceRequest::Answer &answer) {
                // A failed request skips the reading and keeps its own error; otherwise read
                // supplies one if the body does not parse.
                QString error = answer.error;
                QVector<WmsFeatureInfoEntry> entries;
                if (error.isEmpty())
                    WmsFeatureInfo::read(answer.body, format, reference, &entries, &error);
                // Only the first failure is kept; later ones do not overwrite it.
                if (!error.isEmpty() && gathering->error.isEmpty()) {
                    gathering->error = QStringLiteral("The feature information of the WMS %1 failed: %2")
                                           .arg(where, error);
                }
                for (const auto &entry : qAsConst(entries)) {
                    auto attributes = std::make_shared<AttributeListImpl>();
                    attributes->coreSet(entry.attributes);
                    // The index is the sublayer's place in the queried list, not the order of
                    // arrival, which keeps the merged hits in sublayer order.
                    gathering->hits[i].append(
                        { sublayer, std::make_shared<WmsFeatureImpl>(attributes, entry.geometry) });
                }
                finish();
            });
    }
}

// Returns null until the layer is loaded and when the view gives no request. Otherwise it tells
// the image which URL and view are wanted and returns the picture the image has to give at that
// moment; when the image changes, the connection made in the constructor signals a redraw.
std::shared_ptr<const LayerPicture> WmsLayerImpl::picture(const ViewState &view)
{
    if (loadStatus() != LoadStatus::LoadStatusLoaded || view.pixelSize.isEmpty())
        return nullptr;
    const QUrl wanted = mapUrl(view);
    if (wanted.isEmpty())
        return nullptr;
    m_image->want(wanted, view);
    return m_image->picture(*this);
}

} // namespace QGVImpl
