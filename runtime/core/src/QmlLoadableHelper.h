#pragma once

#include "ErrorImpl.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <memory>

class QmlLoadableHelper
{
public:
    // Follows the implementation's load with the wrapper as receiver: doneLoading emits loadErrorChanged for
    // a failed load and then the wrapper's loadable property signals; loadStatusChanged is passed on.
    template<typename Wrapper, typename Impl>
    static QList<QMetaObject::Connection> connectLoadableSignals(Wrapper *wrapper, Impl *impl)
    {
        QList<QMetaObject::Connection> connections;
        connections.append(QObject::connect(
            impl, &Impl::doneLoading, wrapper, [wrapper](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
                if (error)
                    emit wrapper->loadErrorChanged();
                wrapper->emitLoadablePropertiesChanged();
            }));
        connections.append(
            QObject::connect(impl, &Impl::loadStatusChanged, wrapper, &Wrapper::loadStatusChanged));
        return connections;
    }

    // Follows impl's load in place of the one connections followed; a null impl leaves none followed.
    template<typename Wrapper, typename Impl>
    static void reconnectLoadableSignals(
        QList<QMetaObject::Connection> &connections, Wrapper *wrapper, Impl *impl)
    {
        for (const auto &connection : qAsConst(connections))
            QObject::disconnect(connection);
        connections.clear();
        if (impl)
            connections = connectLoadableSignals(wrapper, impl);
    }

    // Refuses a change to a wrapper (a QmlObject and QmlLoadable) that is loaded or loading: the refusal is
    // logged in category after the refusing function's signature and set as the wrapper's error.
    template<typename Wrapper>
    static bool refuseWhenLoaded(
        Wrapper *wrapper, const QLoggingCategory &category, const char *function, const QString &message)
    {
        if (!wrapper->isLoadedOrLoading())
            return false;
        wrapper->setRefusal(category, function, message);
        return true;
    }
};
