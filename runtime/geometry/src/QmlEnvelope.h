/*
 * Exposes an envelope to QML as eight writable bounds for x, y, z and m, read-only values derived
 * from them, and access to the core geometry for C++ callers. Besides the geometry, the object
 * holds a core builder and a signal connection as state of its own. Writes made during QML
 * creation have to wait, so componentComplete and the spatial reference setters matter to the
 * order in which bounds take effect. C++ code can instead wrap an existing core envelope through
 * the second constructor.
 */
#pragma once

#include "QmlGeometry.h"

namespace QGVImpl {
// Forward declarations suffice because the header uses these classes only through pointers, shared
// pointers and member-function pointer types.
class EnvelopeBuilderImpl;
class EnvelopeImpl;
} // namespace QGVImpl

class QmlPoint;

// An envelope ("Envelope"). Bounds written while QML creates it reach the geometry when a spatial
// reference is assigned and at completion; until then the reads show the geometry as it was.
class QmlEnvelope : public QmlGeometry
{
    Q_OBJECT

    Q_PROPERTY(double xMin READ xMin WRITE setXMin NOTIFY xMinChanged)
    Q_PROPERTY(double xMax READ xMax WRITE setXMax NOTIFY xMaxChanged)
    Q_PROPERTY(double yMin READ yMin WRITE setYMin NOTIFY yMinChanged)
    Q_PROPERTY(double yMax READ yMax WRITE setYMax NOTIFY yMaxChanged)
    Q_PROPERTY(double zMin READ zMin WRITE setZMin NOTIFY zMinChanged)
    Q_PROPERTY(double zMax READ zMax WRITE setZMax NOTIFY zMaxChanged)
    Q_PROPERTY(double mMin READ mMin WRITE setMMin NOTIFY mMinChanged)
    Q_PROPERTY(double mMax READ mMax WRITE setMMax NOTIFY mMaxChanged)
    Q_PROPERTY(double width READ width NOTIFY widthChanged)
    Q_PROPERTY(double height READ height NOTIFY heightChanged)
    Q_PROPERTY(double depth READ depth NOTIFY depthChanged REVISION 1)
    // A new point on every read; null for an empty envelope.
    Q_PROPERTY(QmlPoint *center READ center NOTIFY centerChanged)

public:
    Q_INVOKABLE explicit QmlEnvelope(QObject *parent = nullptr);
    QmlEnvelope(const std::shared_ptr<QGVImpl::EnvelopeImpl> &envelope, QObject *parent);
    ~QmlEnvelope() override;

    void componentComplete() override;
    bool hasZ() const override;
    bool hasM() const override;
    QmlSpatialReference *spatialReference() const override;
    void setSpatialReference(QmlSpatialReference *spatialReference) override;
    void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference) override;

    double xMin() const;
    void setXMin(double value);
    double xMax() const;
    void setXMax(double value);
    double yMin() const;
    void setYMin(double value);
    double yMax() const;
    void setYMax(double value);
    double zMin() const;
    void setZMin(double value);
    double zMax() const;
    void setZMax(double value);
    double mMin() const;
    void setMMin(double value);
    double mMax() const;
    void setMMax(double value);
    double width() const;
    double height() const;
    double depth() const;
    QmlPoint *center() const;

    // "Envelope(xMin, yMin, xMax, yMax) WKID:n", 15 significant digits, with the geometry's WKID (0 without
    // spatial reference).
    QString toText() const;
    void setEnvelopeFromBuilder();

    QGVImpl::EnvelopeImpl *rtEnvelopeImpl();
    const QGVImpl::EnvelopeImpl *rtEnvelopeImpl() const;
    std::shared_ptr<QGVImpl::EnvelopeImpl> rtEnvelopeImplSP() const;

signals:
    // The revision hides these signals from QML handlers unless the type is registered at a
    // version that exposes revision 4. C++ connections ignore it. The properties themselves carry
    // no such tag, apart from depth with its own revision 1.
    Q_REVISION(4) void xMinChanged();
    Q_REVISION(4) void xMaxChanged();
    Q_REVISION(4) void yMinChanged();
    Q_REVISION(4) void yMaxChanged();
    Q_REVISION(4) void zMinChanged();
    Q_REVISION(4) void zMaxChanged();
    Q_REVISION(4) void mMinChanged();
    Q_REVISION(4) void mMaxChanged();
    Q_REVISION(4) void widthChanged();
    Q_REVISION(4) void heightChanged();
    Q_REVISION(4) void depthChanged();
    Q_REVISION(4) void centerChanged();

private:
    // The bound is chosen by a pair of builder member functions, so one body can serve any of
    // them, for example &EnvelopeBuilderImpl::xMin with &EnvelopeBuilderImpl::setXMin. Both must
    // name the same bound: xMin paired with setXMax has the same types and would compile.
    void setBound(double (QGVImpl::EnvelopeBuilderImpl::*read)() const,
        void (QGVImpl::EnvelopeBuilderImpl::*write)(double), double value);

    std::shared_ptr<QGVImpl::EnvelopeBuilderImpl> m_builder;
    // Keeping the handle allows this one connection to be cut without touching other connections
    // between the same objects.
    QMetaObject::Connection m_spatialReferenceConnection;
};
