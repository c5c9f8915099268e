#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class FeatureTypeImpl;
} // namespace QGVImpl

// One value of a layer's type id field with its name ("FeatureType"). Least form: what the feature tables
// read.
class QmlFeatureType : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariant typeId READ typeId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    QmlFeatureType(const std::shared_ptr<QGVImpl::FeatureTypeImpl> &impl, QObject *parent);
    ~QmlFeatureType() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::FeatureTypeImpl> rtFeatureTypeImplSP() const { return m_impl; }

    QVariant typeId() const;
    QString name() const;

    // A read-only list property over a QList<std::shared_ptr<QGVImpl::FeatureTypeImpl>>; each element read
    // makes a new wrapper owned by JavaScript; null out of range or for an empty entry.
    static int listCount(QQmlListProperty<QmlFeatureType> *list);
    static QmlFeatureType *listAt(QQmlListProperty<QmlFeatureType> *list, int index);

private:
    std::shared_ptr<QGVImpl::FeatureTypeImpl> m_impl;
};
