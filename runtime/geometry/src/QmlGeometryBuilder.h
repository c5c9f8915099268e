#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class GeometryBuilderImpl;
class GeometryImpl;
class ObjectImpl;
class SpatialReferenceImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlGeometry;
class QmlSpatialReference;

// Base of the geometry builders ("GeometryBuilder"): the mutable counterpart of the geometry values. Every
// object-valued read is a new wrapper owned by JavaScript. Each geometryChanged is followed by
// objectChanged. A SpatialReference declared inside becomes the spatial reference.
class QmlGeometryBuilder : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // A new geometry of the builder's kind on every read; null while the sketch is not valid. A geometry of
    // another kind written here is ignored; null empties the builder.
    Q_PROPERTY(QmlGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(QmlEnums::GeometryBuilderType geometryBuilderType READ geometryBuilderType CONSTANT)
    Q_PROPERTY(bool hasZ READ hasZ NOTIFY geometryChanged)
    Q_PROPERTY(bool hasM READ hasM NOTIFY geometryChanged)
    Q_PROPERTY(bool sketchValid READ isSketchValid NOTIFY geometryChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY geometryChanged)
    // Null writes are ignored: a builder's spatial reference cannot be cleared.
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged)
    Q_PROPERTY(QmlEnvelope *extent READ extent NOTIFY geometryChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    QmlGeometryBuilder(const std::shared_ptr<QGVImpl::GeometryBuilderImpl> &builder, QObject *parent);
    ~QmlGeometryBuilder() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::GeometryBuilderImpl *rtGeometryBuilderImpl() const;
    virtual QGVImpl::GeometryBuilderImpl *rtGeometryBuilderImpl();
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    // Applies a core spatial reference; subclasses may refuse it.
    virtual void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference);
    virtual void emitAllChanged();

    std::shared_ptr<QGVImpl::GeometryBuilderImpl> rtGeometryBuilderImplSP() const { return m_builder; }

    QmlGeometry *geometry() const;
    void setGeometry(QmlGeometry *geometry);
    // Replaces the content: nothing for an equal geometry or one of another kind; null empties.
    void setGeometry(const std::shared_ptr<QGVImpl::GeometryImpl> &geometry);
    QmlEnums::GeometryBuilderType geometryBuilderType() const;
    bool hasZ() const;
    bool hasM() const;
    bool isSketchValid() const;
    bool isEmpty() const;
    QmlSpatialReference *spatialReference() const;
    void setSpatialReference(QmlSpatialReference *spatialReference);
    QmlEnvelope *extent() const;

    // Emits spatialReferenceChanged when the builder's spatial reference differs from the one given.
    void checkSpatialRefChanged(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &before);
    void connectSignals();

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);
    QmlGeometryBuilder *self() { return this; }

signals:
    void spatialReferenceChanged();
    void geometryChanged();

protected:
    template<typename Impl>
    Impl *builderAs() const
    {
        return static_cast<Impl *>(m_builder.get());
    }
    template<typename Impl>
    std::shared_ptr<Impl> builderAsSP() const
    {
        return std::static_pointer_cast<Impl>(m_builder);
    }
    // The base's setter of a core spatial reference, for subclasses that accept the change.
    void applySpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference);

private:
    std::shared_ptr<QGVImpl::GeometryBuilderImpl> m_builder;
    QMetaObject::Connection m_spatialReferenceLink;
    QMetaObject::Connection m_geometryLink;
};
