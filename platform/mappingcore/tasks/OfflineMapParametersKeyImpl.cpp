/*
 * Turns a layer, a table or a saved type and URL into a key that can be compared by value. The
 * factories create a key and fill it through the setters or denote(), which is the one place that
 * writes the key's state. A key therefore ends either with a type, a web URL and no error, or
 * empty with an error. lessThan() then orders keys by that state rather than by object.
 */
#include "OfflineMapParametersKeyImpl.h"

#include "FeatureLayerImpl.h"
#include "OfflineMapSupport.h"
#include "ServiceFeatureTableImpl.h"
#include "TerrikTiledLayerImpl.h"
#include "TerrikVectorTiledLayerImpl.h"

#include <QRegularExpression>

namespace QGVImpl {

namespace {

// A feature layer's table URL ends in its layer id; the service is the part before.
QUrl omtFeatureService(const QUrl &tableUrl)
{
    // The query and slash must go first, or the pattern would not find the id at the end:
    // /Roads/FeatureServer/3/?f=json becomes /Roads/FeatureServer/3, then /Roads/FeatureServer. A
    // path without a trailing number stays whole.
    QUrl url = tableUrl.adjusted(QUrl::StripTrailingSlash | QUrl::RemoveQuery | QUrl::RemoveFragment);
    static const QRegularExpression layerId(QStringLiteral("/\\d+$"));
    url.setPath(url.path().remove(layerId));
    return url;
}

bool omtWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

OfflineMapParametersKeyImpl::OfflineMapParametersKeyImpl() = default;
OfflineMapParametersKeyImpl::~OfflineMapParametersKeyImpl() = default;

std::shared_ptr<OfflineMapParametersKeyImpl> OfflineMapParametersKeyImpl::forLayer(
    const std::shared_ptr<LayerImpl> &layer)
{
    auto key = std::make_shared<OfflineMapParametersKeyImpl>();
    key->setInitLayer(layer);
    return key;
}

std::shared_ptr<OfflineMapParametersKeyImpl> OfflineMapParametersKeyImpl::forTable(
    const std::shared_ptr<ServiceFeatureTableImpl> &table)
{
    auto key = std::make_shared<OfflineMapParametersKeyImpl>();
    key->setInitTable(table);
    return key;
}

std::shared_ptr<OfflineMapParametersKeyImpl> OfflineMapParametersKeyImpl::forService(
    int type, const QUrl &url)
{
    // Tested here so that denote() cannot refuse: callers get null instead of a key with an error,
    // unlike with forLayer() and forTable().
    if (type < 0 || type > 2 || !omtWebUrl(url))
        return nullptr;
    auto key = std::make_shared<OfflineMapParametersKeyImpl>();
    key->denote(type, url, QString());
    return key;
}

void OfflineMapParametersKeyImpl::denote(int type, const QUrl &url, const QString &refusal)
{
    // An empty refusal with an unusable URL still empties the key, which covers layers whose URL
    // is blank or not http(s).
    if (!refusal.isEmpty() || !omtWebUrl(url)) {
        m_type = -1;
        m_serviceUrl = QUrl();
        m_error = omtError(
            refusal.isEmpty() ? QStringLiteral("The layer has no service to take offline") : refusal);
        return;
    }
    m_type = type;
    m_serviceUrl = url;
    m_error.reset();
}

void OfflineMapParametersKeyImpl::setInitLayer(const std::shared_ptr<LayerImpl> &layer)
{
    // A null layer fails each of these casts and reaches the last branch, which words its error
    // separately.
    if (const auto feature = std::dynamic_pointer_cast<FeatureLayerImpl>(layer)) {
        const auto table = std::dynamic_pointer_cast<ServiceFeatureTableImpl>(feature->featureTable());
        denote(0, table ? omtFeatureService(table->url()) : QUrl(),
            table ? QString() : QStringLiteral("The feature layer has no feature service"));
    } else if (const auto vector = std::dynamic_pointer_cast<TerrikVectorTiledLayerImpl>(layer)) {
        denote(1, vector->url(), QString());
    } else if (const auto tiled = std::dynamic_pointer_cast<TerrikTiledLayerImpl>(layer)) {
        denote(2, tiled->url(), QString());
    } else {
        denote(-1, QUrl(),
            layer ? QStringLiteral("The layer %1 cannot be taken offline").arg(layer->name())
                  : QStringLiteral("The key needs a layer"));
    }
}

void OfflineMapParametersKeyImpl::setInitTable(const std::shared_ptr<ServiceFeatureTableImpl> &table)
{
    denote(0, table ? omtFeatureService(table->url()) : QUrl(),
        table ? QString() : QStringLiteral("The key needs a table"));
}

// Two keys of which neither is less count as one entry in an OfflineParametersMap, so all empty
// keys collapse into one. Do not re-initialise a key while such a map holds it, as that would
// break the map's order.
bool OfflineMapParametersKeyImpl::lessThan(const OfflineMapParametersKeyImpl &other) const
{
    if (m_type != other.m_type)
        return m_type < other.m_type;
    return m_serviceUrl.toString() < other.m_serviceUrl.toString();
}

} // namespace QGVImpl
