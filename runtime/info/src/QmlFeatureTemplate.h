#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class FeatureTemplateImpl;
} // namespace QGVImpl

// A way to make a new feature of a layer ("FeatureTemplate"): name, description and the attributes the new
// feature starts with. Least form: what the feature tables read.
class QmlFeatureTemplate : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QVariantMap prototypeAttributes READ prototypeAttributes CONSTANT)

public:
    QmlFeatureTemplate(const std::shared_ptr<QGVImpl::FeatureTemplateImpl> &impl, QObject *parent);
    ~QmlFeatureTemplate() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::FeatureTemplateImpl> rtFeatureTemplateImplSP() const { return m_impl; }

    QString name() const;
    QString description() const;
    QVariantMap prototypeAttributes() const;

    // A read-only list property over a QList<std::shared_ptr<QGVImpl::FeatureTemplateImpl>>; each element
    // read makes a new wrapper owned by JavaScript; null out of range or for an empty entry.
    static int listCount(QQmlListProperty<QmlFeatureTemplate> *list);
    static QmlFeatureTemplate *listAt(QQmlListProperty<QmlFeatureTemplate> *list, int index);

private:
    std::shared_ptr<QGVImpl::FeatureTemplateImpl> m_impl;
};
