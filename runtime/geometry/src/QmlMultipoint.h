/*
 * Declares the multipoint type for QML, which adds point access to the general geometry class and
 * overrides its spatial reference handling to involve a builder.
 */
#pragma once

#include "QmlGeometry.h"

namespace QGVImpl {
class MultipointBuilderImpl;
class MultipointImpl;
} // namespace QGVImpl

class QmlImmutablePointCollection;

// A multipoint ("Multipoint"). QML gives it content through json; its points read through points.
class QmlMultipoint : public QmlGeometry
{
    Q_OBJECT

    // A new collection on every read.
    Q_PROPERTY(QmlImmutablePointCollection *points READ points CONSTANT)

public:
    Q_INVOKABLE explicit QmlMultipoint(QObject *parent = nullptr);
    // Objects made this way have no builder.
    QmlMultipoint(const std::shared_ptr<QGVImpl::MultipointImpl> &multipoint, QObject *parent);
    ~QmlMultipoint() override;

    QmlSpatialReference *spatialReference() const override;
    void setSpatialReference(QmlSpatialReference *spatialReference) override;
    void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference) override;

    QmlImmutablePointCollection *points() const;
    // Meant for C++ callers, since it is neither invokable nor a slot.
    void setMultipointFromBuilder();

    QGVImpl::MultipointImpl *rtMultipointImpl();
    const QGVImpl::MultipointImpl *rtMultipointImpl() const;
    std::shared_ptr<QGVImpl::MultipointImpl> rtMultipointImplSP() const;

private:
    // Null unless the default constructor was used, so check before dereferencing it in new code.
    std::shared_ptr<QGVImpl::MultipointBuilderImpl> m_builder;
    QMetaObject::Connection m_spatialReferenceConnection;
};
