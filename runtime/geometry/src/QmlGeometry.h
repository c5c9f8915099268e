#pragma once

#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <QJsonValue>
#include <QVariant>

#include <functional>
#include <memory>

namespace QGVImpl {
class GeometryBuilderImpl;
class GeometryImpl;
class SpatialReferenceImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlSpatialReference;

// Base of the geometry values ("Geometry"). A geometry QML declares gathers its values in a builder while
// QML creates it and is fixed from completion on; one adopted from the core is fixed from birth. Every
// object-valued read is a new wrapper owned by JavaScript. Change signals fire only at completion.
class QmlGeometry : public QmlObject, public QmlJsonSerializable
{
    Q_OBJECT

    // Written only while QML creates the geometry, and only with JSON of the geometry's own kind.
    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType CONSTANT)
    Q_PROPERTY(bool hasZ READ hasZ NOTIFY hasZChanged)
    Q_PROPERTY(bool hasM READ hasM NOTIFY hasMChanged)
    Q_PROPERTY(int dimension READ dimension CONSTANT)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
    Q_PROPERTY(bool hasCurves READ hasCurves NOTIFY hasCurvesChanged)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged)
    Q_PROPERTY(QmlEnvelope *extent READ extent NOTIFY extentChanged)
    // A SpatialReference declared inside becomes the spatial reference.
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    ~QmlGeometry() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    virtual const QGVImpl::GeometryImpl *rtGeometryImpl() const;
    virtual QGVImpl::GeometryImpl *rtGeometryImpl();
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    void setJson(const QJsonValue &json) override;
    virtual bool hasZ() const;
    virtual bool hasM() const;
    virtual QmlSpatialReference *spatialReference() const;
    virtual void setSpatialReference(QmlSpatialReference *spatialReference) = 0;
    virtual void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
        = 0;

    std::shared_ptr<QGVImpl::GeometryImpl> rtGeometryImplSP() const { return m_geometry; }

    QmlEnums::GeometryType geometryType() const;
    int dimension() const;
    bool isEmpty() const;
    bool hasCurves() const;
    QmlEnvelope *extent() const;

    Q_INVOKABLE bool equals(QmlGeometry *other) const;
    Q_REVISION(1) Q_INVOKABLE bool equalsWithTolerance(QmlGeometry *other, double tolerance) const;

    // The implementation object of a variant that holds a geometry wrapper; null otherwise.
    static std::shared_ptr<QGVImpl::GeometryImpl> rtGeometry(const QVariant &value);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

signals:
    Q_REVISION(4) void hasZChanged();
    Q_REVISION(4) void hasMChanged();
    Q_REVISION(4) void emptyChanged();
    Q_REVISION(4) void hasCurvesChanged();
    Q_REVISION(4) void spatialReferenceChanged();
    Q_REVISION(4) void extentChanged();

protected:
    QmlGeometry(const std::shared_ptr<QGVImpl::GeometryImpl> &geometry, QObject *parent);

    // The implementation object typed as the wrapper's kind; the kind never changes, so it is never null.
    template<typename Impl>
    std::shared_ptr<Impl> geometryAs() const
    {
        return std::dynamic_pointer_cast<Impl>(m_geometry);
    }

    // The builder's spatial reference when there is a builder, the geometry's otherwise, as a new wrapper.
    QmlSpatialReference *spatialReferenceOf(const QGVImpl::GeometryBuilderImpl *builder) const;
    // Replaces the geometry by the builder's when its sketch is valid, and emits objectChanged.
    void rebuildFrom(const QGVImpl::GeometryBuilderImpl *builder);
    // A spatial reference assigned from QML: acts only while instantiating and for a new value, then
    // follows the object's later changes through one link. afterReapply runs after each re-application.
    void assignSpatialReference(QmlSpatialReference *spatialReference, QMetaObject::Connection &link,
        const std::function<void()> &afterReapply = {});
    // Hands the value to the builder, when there is one, and rebuilds.
    void applySpatialReference(QGVImpl::GeometryBuilderImpl *builder,
        const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference);

private:
    std::shared_ptr<QGVImpl::GeometryImpl> m_geometry;
};
