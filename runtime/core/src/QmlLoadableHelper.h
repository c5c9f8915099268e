#pragma once

#include "ErrorImpl.h"

#include <QList>
#include <QObject>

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
};
