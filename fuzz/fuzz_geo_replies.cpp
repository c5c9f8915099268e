// Outside answers of the geocoding and route-solving services: the input bodies go through both geocode
// operations and a route reply, once to the end and once aborted before the answer arrives.
//
// Input parts, separated by lines "=====": the first byte of the first part is a flag byte (bit 0: the
// geocoding engine's debug logging), its rest the forward geocoding answer; then the reverse geocoding
// answer; then the solve answer.
// Every reply must finish exactly once (or not at all once aborted), release its network reply, and fail
// with the parse error exactly when the body is no JSON object.
#include "FuzzNetwork.h"
#include "FuzzSupport.h"
#include "TerrikGeoCodeReply.h"
#include "TerrikGeoCodingManagerEngine.h"
#include "TerrikGeoRouteReply.h"
#include "TerrikGeoRoutingManagerEngine.h"

#include <QElapsedTimer>
#include <QGeoRouteRequest>
#include <QJsonDocument>
#include <QSignalSpy>

#include <cstdint>
#include <memory>

namespace {

bool isObject(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).isObject();
}

// Delivers the answer (the memory replies answer on the next turn of the event loop) and what follows it.
template<typename Reply>
void settle(Reply *reply, bool aborted)
{
    QElapsedTimer timer;
    timer.start();
    while (!aborted && !reply->isFinished() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::initialize();
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 3);
    const bool debug = !parts.at(0).isEmpty() && (parts.at(0).at(0) & 1);
    const QByteArray forward = parts.at(0).mid(1);

    FuzzManager manager;
    manager.route = [&](const QUrl &url) {
        const QString path = url.path();
        if (path.endsWith(QLatin1String("/findAddressCandidates")))
            return forward;
        if (path.endsWith(QLatin1String("/reverseGeocode")))
            return parts.at(1);
        return parts.at(2);
    };
    TerrikGeoCodingManagerEngine geocoding({ { QStringLiteral("Terrik.debug"), debug } }, nullptr, nullptr);
    TerrikGeoRoutingManagerEngine routing({}, nullptr, nullptr);

    for (const bool abort : { false, true }) {
        const struct
        {
            const char *path;
            TerrikGeoCodeReply::OperationType operation;
            QByteArray body;
        } geocodes[] = { { "/findAddressCandidates", TerrikGeoCodeReply::GeocodeOperation, forward },
            { "/reverseGeocode", TerrikGeoCodeReply::ReverseGeocodeOperation, parts.at(1) } };
        for (const auto &geocode : geocodes) {
            auto *reply = new TerrikGeoCodeReply(
                manager.get(QNetworkRequest(
                    QUrl(QStringLiteral("http://127.0.0.1:1/geo") + QLatin1String(geocode.path)))),
                geocode.operation, &geocoding);
            QSignalSpy finished(reply, &QGeoCodeReply::finished);
            if (abort)
                reply->abort();
            settle(reply, abort);
            FUZZ_CHECK(!reply->networkReply(), QStringLiteral("network reply kept"));
            if (!abort) {
                FUZZ_CHECK(finished.count() == 1, QString::number(finished.count()));
                FUZZ_CHECK((reply->error() == QGeoCodeReply::ParseError) == !isObject(geocode.body),
                    reply->errorString());
                FUZZ_CHECK(reply->error() != QGeoCodeReply::NoError
                        || geocode.operation == TerrikGeoCodeReply::GeocodeOperation
                        || reply->locations().size() == 1,
                    QString::number(reply->locations().size()));
            }
            delete reply;
        }

        auto *route = new TerrikGeoRouteReply(
            manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:1/solve")))),
            QGeoRouteRequest(QGeoCoordinate(10, 20), QGeoCoordinate(11.5, 21)), &routing);
        QSignalSpy finished(route, &QGeoRouteReply::finished);
        if (abort)
            route->abort();
        settle(route, abort);
        FUZZ_CHECK(!route->networkReply(), QStringLiteral("network reply kept"));
        if (!abort) {
            FUZZ_CHECK(finished.count() == 1, QString::number(finished.count()));
            FUZZ_CHECK((route->error() == QGeoRouteReply::ParseError) == !isObject(parts.at(2)),
                route->errorString());
        }
        delete route;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
