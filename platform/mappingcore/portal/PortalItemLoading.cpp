#include "PortalItemLoading.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "PortalItemImpl.h"

#include <QPointer>

namespace QGVImpl {

void PortalItemLoading::whenLoaded(QObject *context, const std::shared_ptr<PortalItemImpl> &item,
    const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &then)
{
    QPointer<QObject> guard(context);
    if (item->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        CoreScheduler::post(context, [guard, then]() {
            if (guard)
                then(nullptr);
        });
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(item.get(), &PortalItemImpl::doneLoading, context,
        [connection, then](const std::shared_ptr<ErrorImpl> &error) {
            QObject::disconnect(*connection);
            then(error);
        });
    if (item->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad)
        item->retryLoad();
    else
        item->load();
}

} // namespace QGVImpl
