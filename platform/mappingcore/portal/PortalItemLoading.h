#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

namespace QGVImpl {

class ErrorImpl;
class ItemImpl;
class PortalItemImpl;

// Runs then once the item has loaded (loading it, or trying again after a failure), with the load's error,
// unless context is gone by then.
class PortalItemLoading
{
public:
    using Failed = std::function<void(const std::shared_ptr<ErrorImpl> &error)>;
    using Named = std::function<void(const QUrl &service, const std::shared_ptr<ErrorImpl> &error)>;
    using Read = std::function<void(const QByteArray &data, const std::shared_ptr<ErrorImpl> &error)>;

    PortalItemLoading() = delete;
    static void whenLoaded(QObject *context, const std::shared_ptr<PortalItemImpl> &item, const Failed &then);
    // The service a loaded item names: its "url" member, else its serviceUrl; an item with neither, or
    // one that is no portal item, gives an error naming what is missing.
    static void serviceOf(QObject *context, const std::shared_ptr<ItemImpl> &item, const Named &then);
    // The item's data through its portal, at most maxBytes of it (the portal's token goes only there).
    static void dataOf(
        QObject *context, const std::shared_ptr<PortalItemImpl> &item, qint64 maxBytes, const Read &then);
};

} // namespace QGVImpl
