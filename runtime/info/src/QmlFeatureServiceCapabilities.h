/*
 * Exposes a capabilities impl to QML as constant booleans and to C++ as raw or shared pointers.
 * QML reads run through the getters to m_impl, which the constructor sets and nothing here
 * replaces. The properties are CONSTANT and have no change signal, so a binding is not
 * re-evaluated if the impl were to answer differently later.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class FeatureServiceCapabilitiesImpl;
} // namespace QGVImpl

// What a feature service or layer allows ("FeatureServiceCapabilities"), read-only.
class QmlFeatureServiceCapabilities : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool supportsCreate READ supportsCreate CONSTANT)
    Q_PROPERTY(bool supportsDelete READ supportsDelete CONSTANT)
    Q_PROPERTY(bool supportsEditing READ supportsEditing CONSTANT)
    Q_PROPERTY(bool supportsQuery READ supportsQuery CONSTANT)
    Q_PROPERTY(bool supportsSync READ supportsSync CONSTANT)
    Q_PROPERTY(bool supportsUpdate READ supportsUpdate CONSTANT)

public:
    QmlFeatureServiceCapabilities(
        const std::shared_ptr<QGVImpl::FeatureServiceCapabilitiesImpl> &impl, QObject *parent);
    ~QmlFeatureServiceCapabilities() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointer is borrowed: it stays valid while this wrapper or another shared owner holds
    // the impl.
    QGVImpl::FeatureServiceCapabilitiesImpl *rtFeatureServiceCapabilitiesImpl() { return m_impl.get(); }
    const QGVImpl::FeatureServiceCapabilitiesImpl *rtFeatureServiceCapabilitiesImpl() const
    {
        return m_impl.get();
    }
    // Use the shared form where the impl has to outlive the wrapper.
    std::shared_ptr<QGVImpl::FeatureServiceCapabilitiesImpl> rtFeatureServiceCapabilitiesImplSP()
    {
        return m_impl;
    }
    std::shared_ptr<QGVImpl::FeatureServiceCapabilitiesImpl> rtFeatureServiceCapabilitiesImplSP() const
    {
        return m_impl;
    }

    bool supportsCreate() const;
    bool supportsDelete() const;
    bool supportsEditing() const;
    bool supportsQuery() const;
    bool supportsSync() const;
    bool supportsUpdate() const;

private:
    std::shared_ptr<QGVImpl::FeatureServiceCapabilitiesImpl> m_impl;
};
