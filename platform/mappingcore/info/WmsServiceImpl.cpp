/*
 * Loads a WMS by requesting its capabilities and parsing the answer. loadContent checks the URL,
 * sends the request that capabilitiesUrl builds and passes the body on to the parser. The version
 * and the service info are set together, only after both steps succeed, and done then gets null;
 * on failure it gets an error.
 */
#include "WmsServiceImpl.h"

#include "ErrorImpl.h"
#include "OgcCapabilities.h"
#include "ServiceRequest.h"
#include "WmsServiceInfoImpl.h"

#include <QUrlQuery>

namespace QGVImpl {

namespace {

std::shared_ptr<ErrorImpl> wmsLoadError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

} // namespace

WmsServiceImpl::WmsServiceImpl() = default;

WmsServiceImpl::~WmsServiceImpl() = default;

QUrl WmsServiceImpl::withParameters(const QUrl &url, const QList<QPair<QString, QString>> &pairs)
{
    QUrl result = url;
    // The query starts with what the URL already has. Adding replaces nothing, so a key that was
    // there before then occurs twice.
    QUrlQuery query(url);
    for (const auto &pair : pairs) {
        // QUrlQuery leaves a "+" as it is, which servers may read as a space, so both parts are
        // encoded first: "a+b&c" goes in as "a%2Bb%26c".
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(pair.first)),
            QString::fromLatin1(QUrl::toPercentEncoding(pair.second)));
    }
    result.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return result;
}

QUrl WmsServiceImpl::capabilitiesUrl() const
{
    QList<QPair<QString, QString>> pairs = { { QStringLiteral("SERVICE"), QStringLiteral("WMS") },
        { QStringLiteral("REQUEST"), QStringLiteral("GetCapabilities") } };
    // QMap iterates in key order, so equal parameters give the same URL whatever order they were
    // set in.
    for (auto it = m_customParameters.cbegin(); it != m_customParameters.cend(); ++it)
        pairs.append({ it.key(), it.value() });
    return withParameters(url(), pairs);
}

void WmsServiceImpl::loadContent(const LoadDone &done)
{
    const QUrl request = capabilitiesUrl();
    // Messages name the service's own URL, not the request with its added parameters.
    const QString where = ServiceRequest::displayUrl(url());
    const QString scheme = url().scheme().toLower();
    if (url().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        done(wmsLoadError(QStringLiteral("The WMS service needs an http or https URL to load from.")));
        return;
    }
    ServiceRequest::get(this, request, this, OgcCapabilities::maxBytes,
        [this, done, where](const ServiceRequest::Answer &answer) {
            if (!answer.ok()) {
                done(wmsLoadError(
                    QStringLiteral("Failed to load the WMS service %1: %2").arg(where, answer.error)));
                return;
            }
            OgcCapabilities::readWmsLater(
                this, answer.body, [this, done, where](WmsCapabilities &capabilities, const QString &error) {
                    // The parser reports failure as a non-empty text, so the capabilities are used
                    // only past this test.
                    if (!error.isEmpty()) {
                        done(wmsLoadError(
                            QStringLiteral("Failed to load the WMS service %1: %2").arg(where, error)));
                        return;
                    }
                    m_version = capabilities.version;
                    m_serviceInfo = std::make_shared<WmsServiceInfoImpl>(capabilities);
                    done(nullptr);
                });
        });
}

} // namespace QGVImpl
