/*
 * Loads a raster from an image service and composes the URL that asks the service for one drawn
 * view. loadContent checks the URL, fetches the JSON description and hands the body to
 * readDescription; the info that comes back supplies the extent and spatial reference before the
 * load reports success. exportImageUrl sends nothing itself and gives an empty URL until that load
 * has succeeded. Both start from url() and drop an f parameter it already carries, because each
 * sets its own.
 */
#include "ImageServiceRasterImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "LayerPicture.h"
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

// error must point to a string, as it is written without a null check; it is set only when null is
// returned.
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
    // Tested before the description is parsed, so the service's own reason wins over the general
    // one at the end. {"error":{"code":499,"message":"Token Required"}} gives "Token Required
    // (code 499)"; a missing code reads as 0 and leaves the message alone, and an error that is no
    // object gives the general text.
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
    // An empty URL has an empty scheme too, so this test has to come before the scheme test to
    // give the fitting reason.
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
    // Other query items of the service URL stay in the request; only f is replaced, so that it
    // appears once.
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
            // The info and the placement are set before done runs, so code that reacts to the
            // finished load finds both.
            m_serviceInfo = info;
            setPlacement(info->fullExtent(), info->spatialReference());
            done(nullptr);
        });
}

QUrl ImageServiceRasterImpl::exportImageUrl(const ViewState &view) const
{
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded || view.pixelSize.isEmpty())
        return QUrl();
    const auto reference = view.spatialReference ? view.spatialReference : spatialReference();
    QString sr;
    // A reference with a positive wkid is sent as that number and another one as its JSON. With no
    // reference at all sr stays empty, and the loop below leaves out bboxSR and imageSR.
    if (reference && reference->wkid() > 0)
        sr = QString::number(reference->wkid());
    else if (reference)
        sr = reference->toJson();
    // Seventeen significant digits are enough for a double to survive the trip through text
    // unchanged.
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    QUrl exportUrl = url();
    QString path = exportUrl.path();
    // A service URL with or without a closing slash ends in the same single "/exportImage".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    exportUrl.setPath(path + QStringLiteral("exportImage"));
    QUrlQuery query(exportUrl);
    query.removeAllQueryItems(QStringLiteral("f"));
    const QList<QPair<QString, QString>> items { { QStringLiteral("bbox"),
                                                     QStringList { number(view.left()), number(view.bottom()),
                                                         number(view.right()), number(view.top()) }
                                                         .join(QLatin1Char(',')) },
        { QStringLiteral("bboxSR"), sr },
        { QStringLiteral("size"),
            QStringLiteral("%1,%2").arg(view.pixelSize.width()).arg(view.pixelSize.height()) },
        { QStringLiteral("imageSR"), sr }, { QStringLiteral("format"), QStringLiteral("png") },
        { QStringLiteral("transparent"), QStringLiteral("true") },
        { QStringLiteral("f"), QStringLiteral("image") } };
    for (const auto &item : items) {
        // Values are encoded first because QUrlQuery expects encoded text: an & in JSON would
        // otherwise end the parameter, and the plus in a number such as 1e+20 could be read as a
        // space.
        if (!item.second.isEmpty())
            query.addQueryItem(item.first, QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    }
    if (m_renderingRule && !m_renderingRule->renderingRuleJson().isEmpty()) {
        query.addQueryItem(QStringLiteral("renderingRule"),
            QString::fromLatin1(QUrl::toPercentEncoding(m_renderingRule->renderingRuleJson())));
    }
    exportUrl.setQuery(query);
    return exportUrl;
}

} // namespace QGVImpl
