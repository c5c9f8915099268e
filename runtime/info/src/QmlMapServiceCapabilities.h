/*
 * Gives QML a fixed set of yes/no flags that are read from a shared implementation object. The
 * properties are CONSTANT, so bindings have no change signal to wait for and the values must hold
 * for the wrapper's whole life. Other C++ code reaches the implementation through the rt
 * accessors, either borrowed or as a further owner.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class MapServiceCapabilitiesImpl;
} // namespace QGVImpl

// What a map service allows ("MapServiceCapabilities"), read-only.
class QmlMapServiceCapabilities : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool supportsData READ supportsData CONSTANT)
    Q_PROPERTY(bool supportsMap READ supportsMap CONSTANT)
    Q_PROPERTY(bool supportsQuery READ supportsQuery CONSTANT)
    Q_PROPERTY(bool supportsTilemap READ supportsTilemap CONSTANT REVISION 2)
    Q_PROPERTY(bool supportsTilesOnly READ supportsTilesOnly CONSTANT REVISION 2)

public:
    QmlMapServiceCapabilities(
        const std::shared_ptr<QGVImpl::MapServiceCapabilitiesImpl> &impl, QObject *parent);
    ~QmlMapServiceCapabilities() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // A borrowed pointer: it stays valid only as long as some shared_ptr, such as the one in this
    // wrapper, keeps the object alive.
    QGVImpl::MapServiceCapabilitiesImpl *rtMapServiceCapabilitiesImpl() { return m_impl.get(); }
    const QGVImpl::MapServiceCapabilitiesImpl *rtMapServiceCapabilitiesImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::MapServiceCapabilitiesImpl> rtMapServiceCapabilitiesImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::MapServiceCapabilitiesImpl> rtMapServiceCapabilitiesImplSP() const
    {
        return m_impl;
    }

    bool supportsData() const;
    bool supportsMap() const;
    bool supportsQuery() const;
    bool supportsTilemap() const;
    bool supportsTilesOnly() const;

private:
    // Set in the constructor and not replaced by the methods of this class, which the CONSTANT
    // properties depend on.
    std::shared_ptr<QGVImpl::MapServiceCapabilitiesImpl> m_impl;
};
