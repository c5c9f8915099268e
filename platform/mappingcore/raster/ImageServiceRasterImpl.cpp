#include "ImageServiceRasterImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "RenderingRuleImpl.h"
#include "ServiceRequest.h"
#include "SpatialReferenceImpl.h"
#include "TerrikImageServiceInfoImpl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace QGVImpl {

namespace {

std::shared_ptr<ErrorImpl> imageServiceError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

} // namespace

ImageServiceRasterImpl::ImageServiceRasterImpl() = default;
ImageServiceRasterImpl::~ImageServiceRasterImpl() = default;

std::shared_ptr<TerrikImageServiceInfoImpl> ImageServiceRasterImpl::readDescription(
    const QByteArray &body, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = QStringLiteral("the answer is not JSON (%1)").arg(parse.errorString());
        return nullptr;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("the answer is not a JSON object");
        return nullptr;
    }
    const QJsonObject object = document.object();
    if (object.contains(QLatin1String("error"))) {
        // The service's own words, when it gives any.
        const QJsonObject serviceError = object.value(QLatin1String("error")).toObject();
        const QString message = serviceError.value(QLatin1String("message")).toString();
        const int code = serviceError.value(QLatin1String("code")).toInt();
        *error = message.isEmpty() ? QStringLiteral("the service answered with an error")
                                   : (code ? QStringLiteral("%1 (code %2)").arg(message).arg(code) : message);
        return nullptr;
    }
    auto info = TerrikImageServiceInfoImpl::fromJsonObject(object);
    if (!info)
        *error = QStringLiteral("the answer is not an image service description");
    return info;
}

void ImageServiceRasterImpl::loadContent(const LoadDone &done)
{
    const QUrl serviceUrl = url();
    const QString where = ServiceRequest::displayUrl(serviceUrl);
    const QString scheme = serviceUrl.scheme().toLower();
    if (serviceUrl.isEmpty()) {
        done(imageServiceError(QStringLiteral("The image service raster has no URL to load from.")));
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        done(imageServiceError(
            QStringLiteral("Failed to load the image service %1: only http and https are supported")
                .arg(where)));
        return;
    }
    QUrl request = serviceUrl;
    QUrlQuery query(request);
    query.removeAllQueryItems(QStringLiteral("f"));
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("json"));
    request.setQuery(query);
    ServiceRequest::get(
        this, request, this, MaximumDescriptionBytes, [this, done, where](const auto &answer) {
            if (!answer.ok()) {
                done(imageServiceError(
                    QStringLiteral("Failed to load the image service %1: %2").arg(where, answer.error)));
                return;
            }
            QString error;
            auto info = readDescription(answer.body, &error);
            if (!info) {
                done(imageServiceError(
                    QStringLiteral("Failed to load the image service %1: %2").arg(where, error)));
                return;
            }
            m_serviceInfo = info;
            setPlacement(info->fullExtent(), info->spatialReference());
            done(nullptr);
        });
}

} // namespace QGVImpl
