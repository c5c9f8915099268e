#pragma once

#include "QmlGeometryBuilder.h"

namespace QGVImpl {
class EnvelopeBuilderImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlPoint;

// Builds an envelope ("EnvelopeBuilder"). A single bound written emits only its own signal; setXY, setZ and
// setM emit the bounds' signals and this class's own geometryChanged (distinct from the base's, and the
// notify signal of width, height, depth and center). Expanding, re-aspecting, offsetting, centring and the
// unions emit nothing.
class QmlEnvelopeBuilder : public QmlGeometryBuilder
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
    Q_PROPERTY(double width READ width NOTIFY geometryChanged)
    Q_PROPERTY(double height READ height NOTIFY geometryChanged)
    Q_PROPERTY(double depth READ depth NOTIFY geometryChanged REVISION 1)
    // A new point on every read; null while x or y is missing.
    Q_PROPERTY(QmlPoint *center READ center NOTIFY geometryChanged)

public:
    Q_INVOKABLE explicit QmlEnvelopeBuilder(QObject *parent = nullptr);
    QmlEnvelopeBuilder(const std::shared_ptr<QGVImpl::EnvelopeBuilderImpl> &builder, QObject *parent);
    ~QmlEnvelopeBuilder() override;

    void emitAllChanged() override;

    double xMin() const;
    void setXMin(double xMin);
    double xMax() const;
    void setXMax(double xMax);
    double yMin() const;
    void setYMin(double yMin);
    double yMax() const;
    void setYMax(double yMax);
    double zMin() const;
    void setZMin(double zMin);
    double zMax() const;
    void setZMax(double zMax);
    double mMin() const;
    void setMMin(double mMin);
    double mMax() const;
    void setMMax(double mMax);
    double width() const;
    double height() const;
    double depth() const;
    QmlPoint *center() const;

    Q_INVOKABLE void setXY(double xMin, double yMin, double xMax, double yMax);
    Q_INVOKABLE void setZ(double zMin, double zMax);
    Q_INVOKABLE void setM(double mMin, double mMax);
    Q_INVOKABLE void expandByFactor(double factor);
    Q_INVOKABLE void expandByFactorWithAnchor(double factor, QmlPoint *anchorPoint);
    Q_INVOKABLE void reaspect(double width, double height);
    Q_INVOKABLE void offsetBy(double offsetX, double offsetY);
    Q_INVOKABLE void centerAtPoint(QmlPoint *center);
    Q_INVOKABLE void unionWithPoint(QmlPoint *point);
    Q_INVOKABLE void unionWithEnvelope(QmlEnvelope *envelope);
    // The envelope spanned by the two corners replaces the content; nothing when a corner is null.
    Q_INVOKABLE void setCorners(QmlPoint *corner1, QmlPoint *corner2);
    // "Envelope(xMin, yMin, xMax, yMax) WKID:n", fifteen significant digits; z and m are not written.
    Q_INVOKABLE QString toText() const;

    QGVImpl::EnvelopeBuilderImpl *rtEnvelopeBuilderImpl();
    const QGVImpl::EnvelopeBuilderImpl *rtEnvelopeBuilderImpl() const;
    std::shared_ptr<QGVImpl::EnvelopeBuilderImpl> rtEnvelopeBuilderImplSP() const;

signals:
    void xMinChanged();
    void xMaxChanged();
    void yMinChanged();
    void yMaxChanged();
    void zMinChanged();
    void zMaxChanged();
    void mMinChanged();
    void mMaxChanged();
    void geometryChanged();
};
