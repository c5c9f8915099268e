#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class FeatureTemplateImpl;
class FeatureTypeImpl;
} // namespace QGVImpl

class QmlFeatureTemplate;

// A kind of feature keyed by its layer's type id field ("FeatureType"), read-only. The domain objects of
// domains are children of this wrapper: later reads hand out the same objects, which live as long as it.
class QmlFeatureType : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariant typeId READ typeId CONSTANT)
    Q_PROPERTY(QVariantMap domains READ domains CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlFeatureTemplate> templates READ templates CONSTANT)

public:
    QmlFeatureType(const std::shared_ptr<QGVImpl::FeatureTypeImpl> &impl, QObject *parent);
    ~QmlFeatureType() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::FeatureTypeImpl *rtFeatureTypeImpl() { return m_impl.get(); }
    const QGVImpl::FeatureTypeImpl *rtFeatureTypeImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::FeatureTypeImpl> rtFeatureTypeImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::FeatureTypeImpl> rtFeatureTypeImplSP() const { return m_impl; }

    QVariant typeId() const;
    QVariantMap domains();
    QString name() const;
    QQmlListProperty<QmlFeatureTemplate> templates();

private:
    std::shared_ptr<QGVImpl::FeatureTypeImpl> m_impl;
    QVariantMap m_domains;
    QList<std::shared_ptr<QGVImpl::FeatureTemplateImpl>> m_templatesCache;
};
