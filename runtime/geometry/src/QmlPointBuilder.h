#pragma once

#include "QmlGeometryBuilder.h"

namespace QGVImpl {
class PointBuilderImpl;
} // namespace QGVImpl

// Builds a point ("PointBuilder"). A single coordinate written emits only its own signal; setXY and
// offsetBy emit xChanged, yChanged and this class's own geometryChanged, a signal distinct from the base's.
class QmlPointBuilder : public QmlGeometryBuilder
{
    Q_OBJECT

    Q_PROPERTY(double x READ x WRITE setX NOTIFY xChanged)
    Q_PROPERTY(double y READ y WRITE setY NOTIFY yChanged)
    Q_PROPERTY(double z READ z WRITE setZ NOTIFY zChanged)
    Q_PROPERTY(double m READ m WRITE setM NOTIFY mChanged)

public:
    Q_INVOKABLE explicit QmlPointBuilder(QObject *parent = nullptr);
    QmlPointBuilder(const std::shared_ptr<QGVImpl::PointBuilderImpl> &builder, QObject *parent);
    ~QmlPointBuilder() override;

    void emitAllChanged() override;

    double x() const;
    void setX(double x);
    double y() const;
    void setY(double y);
    double z() const;
    void setZ(double z);
    double m() const;
    void setM(double m);

    Q_INVOKABLE void setXY(double x, double y);
    Q_INVOKABLE void offsetBy(double offsetX, double offsetY);
    // "Point(x, y) WKID:n" and its Z, M and ZM forms, six significant digits; WKID 0 without spatial
    // reference.
    Q_INVOKABLE QString toText() const;

    QGVImpl::PointBuilderImpl *rtPointBuilderImpl();
    const QGVImpl::PointBuilderImpl *rtPointBuilderImpl() const;
    std::shared_ptr<QGVImpl::PointBuilderImpl> rtPointBuilderImplSP() const;

signals:
    void xChanged();
    void yChanged();
    void zChanged();
    void mChanged();
    void geometryChanged();
};
