/*
 * Loads a WMTS by fetching its capabilities document and parsing it. loadContent turns down an
 * unfit URL before any request, then chains the request and the parsing through callbacks. The
 * service info is replaced only when both succeed, so a failed load leaves it as it was.
 */
#include "WmtsServiceImpl.h"

#include "ErrorImpl.h"
#include "OgcCapabilities.h"
#include "ServiceRequest.h"
#include "WmsServiceImpl.h"
#include "WmtsServiceInfoImpl.h"

namespace QGVImpl {

namespace {

std::shared_ptr<ErrorImpl> wmtsLoadError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

} // namespace

WmtsServiceImpl::WmtsServiceImpl() = default;

WmtsServiceImpl::~WmtsServiceImpl() = default;

QUrl WmtsServiceImpl::capabilitiesUrl() const
{
    // A path ending in ".xml" is taken as the capabilities document itself and requested
    // unchanged. Only the path counts, in any letter case: "/a/caps.XML?k=1" gets no parameters,
    // while "/a/wmts?k=1" keeps its query and gets all three.
    if (url().path().endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return url();
    return WmsServiceImpl::withParameters(url(),
        { { QStringLiteral("SERVICE"), QStringLiteral("WMTS") },
            { QStringLiteral("REQUEST"), QStringLiteral("GetCapabilities") },
            { QStringLiteral("VERSION"), QStringLiteral("1.0.0") } });
}

void WmtsServiceImpl::loadContent(const LoadDone &done)
{
    // The callbacks hold a copy, so a message names the URL this load began with.
    const QString where = ServiceRequest::displayUrl(url());
    const QString scheme = url().scheme().toLower();
    if (url().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        done(wmtsLoadError(QStringLiteral("The WMTS service needs an http or https URL to load from.")));
        return;
    }
    ServiceRequest::get(this, capabilitiesUrl(), this, OgcCapabilities::maxBytes,
        [this, done, where](const ServiceRequest::Answer &answer) {
            if (!answer.ok()) {
                done(wmtsLoadError(
                    QStringLiteral("Failed to load the WMTS service %1: %2").arg(where, answer.error)));
                return;
            }
            OgcCapabilities::readWmtsLater(
                this, answer.body, [this, done, where](WmtsCapabilities &capabilities, const QString &error) {
                    // An answer that arrived well can still fail to parse; that error gets the
                    // same message form as a failed request.
                    if (!error.isEmpty()) {
                        done(wmtsLoadError(
                            QStringLiteral("Failed to load the WMTS service %1: %2").arg(where, error)));
                        return;
                    }
                    m_serviceInfo = std::make_shared<WmtsServiceInfoImpl>(capabilities);
                    done(nullptr);
                });
        });
}

} // namespace QGVImpl
