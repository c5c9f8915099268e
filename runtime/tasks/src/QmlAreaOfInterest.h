#pragma once

#include "QmlGeometry.h"
#include "QmlPropertyConnection.h"

#include <QPointer>

#include <functional>
#include <memory>

// The area of interest of export parameters: the geometry's core geometry, following only the geometry
// assigned last. When that geometry gets a new core geometry, the parameters take it and changed() runs.
// The link is kept on the core parameters, so every wrapper of them drops the same one.
namespace QmlAreaOfInterest {

template<typename Impl>
void assign(QObject *wrapper, const std::shared_ptr<Impl> &impl, QmlGeometry *geometry,
    const std::function<void()> &changed)
{
    QmlPropertyConnection::drop(impl.get(), "areaOfInterest");
    if (!geometry) {
        impl->setAreaOfInterest(nullptr);
        return;
    }
    std::weak_ptr<Impl> weak = impl;
    QPointer<QmlGeometry> watched(geometry);
    // The wrapper is the context: the watch ends with it, as a later wrapper sets its own.
    const QMetaObject::Connection watch
        = QObject::connect(geometry, &QmlObject::objectChanged, wrapper, [weak, watched, changed]() {
              const auto parameters = weak.lock();
              if (!parameters || !watched)
                  return;
              parameters->setAreaOfInterest(watched->rtGeometryImplSP());
              changed();
          });
    QmlPropertyConnection::keep(impl.get(), "areaOfInterest", watch);
    impl->setAreaOfInterest(geometry->rtGeometryImplSP());
}

} // namespace QmlAreaOfInterest
