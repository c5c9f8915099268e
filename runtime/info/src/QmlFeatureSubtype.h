#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class FeatureSubtypeImpl;
} // namespace QGVImpl

// One value of a layer's subtype field with its name ("FeatureSubtype"). Least form: what the feature tables
// read.
class QmlFeatureSubtype : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariant code READ code CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariantMap defaultValues READ defaultValues CONSTANT)

public:
    QmlFeatureSubtype(const std::shared_ptr<QGVImpl::FeatureSubtypeImpl> &impl, QObject *parent);
    ~QmlFeatureSubtype() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::FeatureSubtypeImpl> rtFeatureSubtypeImplSP() const { return m_impl; }

    QVariant code() const;
    QString name() const;
    QVariantMap defaultValues() const;

    // A read-only list property over a QList<std::shared_ptr<QGVImpl::FeatureSubtypeImpl>>; each element read
    // makes a new wrapper owned by JavaScript; null out of range or for an empty entry.
    static int listCount(QQmlListProperty<QmlFeatureSubtype> *list);
    static QmlFeatureSubtype *listAt(QQmlListProperty<QmlFeatureSubtype> *list, int index);

private:
    std::shared_ptr<QGVImpl::FeatureSubtypeImpl> m_impl;
};
