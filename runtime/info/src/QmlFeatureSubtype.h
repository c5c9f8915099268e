#pragma once

#include "QmlObject.h"

#include <QVariant>

#include <memory>

namespace QGVImpl {
class FeatureSubtypeImpl;
} // namespace QGVImpl

// A kind of feature keyed by a subtype code ("FeatureSubtype"), read-only. The domain objects of domains
// are children of this wrapper: later reads hand out the same objects, which live as long as it.
class QmlFeatureSubtype : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariant code READ code CONSTANT)
    Q_PROPERTY(QVariantMap domains READ domains CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariantMap prototypeAttributes READ prototypeAttributes CONSTANT)

public:
    QmlFeatureSubtype(const std::shared_ptr<QGVImpl::FeatureSubtypeImpl> &impl, QObject *parent);
    ~QmlFeatureSubtype() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::FeatureSubtypeImpl *rtFeatureSubtypeImpl() { return m_impl.get(); }
    const QGVImpl::FeatureSubtypeImpl *rtFeatureSubtypeImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::FeatureSubtypeImpl> rtFeatureSubtypeImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::FeatureSubtypeImpl> rtFeatureSubtypeImplSP() const { return m_impl; }

    QVariant code() const;
    QVariantMap domains();
    QString name() const;
    QVariantMap prototypeAttributes() const;

private:
    std::shared_ptr<QGVImpl::FeatureSubtypeImpl> m_impl;
    QVariantMap m_domains;
};
