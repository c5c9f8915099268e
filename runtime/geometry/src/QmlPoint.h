#pragma once

#include "QmlGeometry.h"

namespace QGVImpl {
class PointBuilderImpl;
class PointImpl;
} // namespace QGVImpl

// A point ("Point"). x, y, z and m have no notify signal: xChanged and its siblings fire once at
// completion for each coordinate that is a number.
class QmlPoint : public QmlGeometry
{
    Q_OBJECT

    Q_PROPERTY(double x READ x WRITE setX)
    Q_PROPERTY(double y READ y WRITE setY)
    Q_PROPERTY(double z READ z WRITE setZ)
    Q_PROPERTY(double m READ m WRITE setM)

public:
    Q_INVOKABLE explicit QmlPoint(QObject *parent = nullptr);
    QmlPoint(const std::shared_ptr<QGVImpl::PointImpl> &point, QObject *parent);
    ~QmlPoint() override;

    void componentComplete() override;
    bool hasZ() const override;
    bool hasM() const override;
    QmlSpatialReference *spatialReference() const override;
    void setSpatialReference(QmlSpatialReference *spatialReference) override;
    void setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference) override;

    double x() const;
    void setX(double x);
    double y() const;
    void setY(double y);
    double z() const;
    void setZ(double z);
    double m() const;
    void setM(double m);

    // "Point(x, y) WKID:n", "PointZ(x, y, z) ...", "PointM(x, y, m) ..." or "Point(x, y, z, m) ..." with the
    // geometry's WKID (0 without spatial reference).
    QString toText() const;
    void setPointFromBuilder();

    QGVImpl::PointImpl *rtPointImpl();
    const QGVImpl::PointImpl *rtPointImpl() const;
    std::shared_ptr<QGVImpl::PointImpl> rtPointImplSP() const;

signals:
    Q_REVISION(4) void xChanged();
    Q_REVISION(4) void yChanged();
    Q_REVISION(4) void zChanged();
    Q_REVISION(4) void mChanged();

private:
    enum Coordinate { X, Y, Z, M };

    void setCoordinate(Coordinate coordinate, double value);

    std::shared_ptr<QGVImpl::PointBuilderImpl> m_builder;
    bool m_written[4] = { false, false, false, false };
    QMetaObject::Connection m_spatialReferenceConnection;
};
