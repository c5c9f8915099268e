#pragma once

#include "QmlGeometry.h"
#include "QmlPropertyConnection.h"

#include <QPointer>

#include <memory>

// Assigns geometry to a geo element's core object and follows the geometry's later changes. The link is
// kept on the core object ("Qelvo_geometry"), so a write through any wrapper ends the following begun
// through another; null drops it too, so a cleared geometry stays cleared. The wrapper emits changed
// after each assignment.
template<typename Impl, typename Wrapper>
void assignFollowedGeometry(
    Wrapper *wrapper, const std::shared_ptr<Impl> &element, QmlGeometry *geometry, void (Wrapper::*changed)())
{
    if (!element)
        return;
    QmlPropertyConnection::drop(element.get(), "geometry");
    if (geometry) {
        const std::weak_ptr<Impl> weak = element;
        QPointer<QmlGeometry> source(geometry);
        const auto connection = QObject::connect(
            geometry, &QmlObject::objectChanged, wrapper, [wrapper, weak, source, changed] {
                const auto target = weak.lock();
                if (!target || !source)
                    return;
                target->setGeometry(source->rtGeometryImplSP());
                emit(wrapper->*changed)();
            });
        QmlPropertyConnection::keep(element.get(), "geometry", connection);
    }
    element->setGeometry(geometry ? geometry->rtGeometryImplSP() : nullptr);
    emit(wrapper->*changed)();
}
