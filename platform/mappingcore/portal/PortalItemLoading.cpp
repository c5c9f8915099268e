/*
 * Waits for a portal item to load, then gets its service address or its data from it. serviceOf
 * and dataOf both start with whenLoaded and continue in its callback, so the item's fields are
 * read only after the load has ended without an error. Results and errors go to the callback, and
 * context bounds the wait: once it is deleted, a pending load no longer reaches the callback.
 */
#include "PortalItemLoading.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace QGVImpl {

namespace {

std::shared_ptr<ErrorImpl> itemLoadingError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

} // namespace

void PortalItemLoading::whenLoaded(
    QObject *context, const std::shared_ptr<PortalItemImpl> &item, const Failed &then)
{
    QPointer<QObject> guard(context);
    if (item->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        // The item may have loaded long ago, so no doneLoading can be counted on. The guard is
        // tested when the posted call runs, because context may be deleted in between.
        CoreScheduler::post(context, [guard, then]() {
            if (guard)
                then(nullptr);
        });
        return;
    }
    // The handle is shared because the lambda is built before connect returns the connection it
    // has to cut.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(item.get(), &PortalItemImpl::doneLoading, context,
        [connection, then](const std::shared_ptr<ErrorImpl> &error) {
            // A later retry can emit doneLoading again; cutting the connection first keeps then to
            // a single run.
            QObject::disconnect(*connection);
            then(error);
        });
    // Loading starts only after the connection is made, so a load that ends at once is still
    // noticed.
    if (item->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad)
        item->retryLoad();
    else
        item->load();
}

void PortalItemLoading::serviceOf(QObject *context, const std::shared_ptr<ItemImpl> &item, const Named &then)
{
    const auto portalItem = std::dynamic_pointer_cast<PortalItemImpl>(item);
    if (!portalItem) {
        QPointer<QObject> guard(context);
        CoreScheduler::post(context, [guard, then]() {
            if (guard)
                then(QUrl(),
                    itemLoadingError(QStringLiteral("The item names no service: it is no portal item.")));
        });
        return;
    }
    // Capturing portalItem keeps the item alive until its load has ended.
    whenLoaded(context, portalItem, [portalItem, then](const std::shared_ptr<ErrorImpl> &error) {
        if (error)
            return then(QUrl(), error);
        const QJsonObject json = QJsonDocument::fromJson(portalItem->toJson().toUtf8()).object();
        QUrl service(json.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        if (service.isEmpty())
            service = portalItem->serviceUrl();
        if (service.isEmpty() || !service.isValid()) {
            return then(QUrl(),
                itemLoadingError(
                    QStringLiteral("The portal item %1 names no service.").arg(portalItem->itemId())));
        }
        then(service, nullptr);
    });
}

void PortalItemLoading::dataOf(
    QObject *context, const std::shared_ptr<PortalItemImpl> &item, qint64 maxBytes, const Read &then)
{
    whenLoaded(context, item, [context, item, maxBytes, then](const std::shared_ptr<ErrorImpl> &error) {
        // The portal is asked for after the load, and a load error takes precedence over a missing
        // portal.
        const auto portal = item->portal();
        if (error || !portal) {
            return then(QByteArray(),
                error ? error : itemLoadingError(QStringLiteral("The portal item has no portal.")));
        }
        auto data = std::make_shared<QByteArray>();
        auto tooLarge = std::make_shared<bool>(false);
        portal->download(
            context, QStringLiteral("/content/items/%1/data").arg(PortalImpl::segment(item->itemId())),
            [data, tooLarge, maxBytes](const QByteArray &block) {
                // The size is tested before appending, so the buffer never exceeds maxBytes: with
                // a limit of 100, blocks of 60 and 40 are kept and one more byte sets the flag.
                if (data->size() + block.size() > maxBytes) {
                    *tooLarge = true;
                    return false;
                }
                data->append(block);
                return true;
            },
            [data, tooLarge, item, maxBytes, then](const std::shared_ptr<ErrorImpl> &error) {
                // Tested before error, so the caller learns of the size limit whatever the
                // download itself reports.
                if (*tooLarge) {
                    return then(QByteArray(),
                        itemLoadingError(
                            QStringLiteral("The data of the portal item %1 is larger than %2 bytes.")
                                .arg(item->itemId())
                                .arg(maxBytes)));
                }
                // Bytes received before a failure are dropped; the caller never gets partial data.
                then(error ? QByteArray() : *data, error);
            });
    });
}

} // namespace QGVImpl
