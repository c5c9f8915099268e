/*
 * Declares the QML types for 3D marker symbols: a base with size, orientation, colour and anchor,
 * and a simple shape that adds a style. Neither class has a data member, so the values are read
 * from and written to the core symbol reached through the rt methods. Each property has its own
 * change signal, and emitAllChanged raises them together, level by level.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlSymbol.h"

#include <QColor>

#include <memory>

namespace QGVImpl {
// Pointers and shared pointers need no more than these names here; code that calls into the core
// classes must include their header.
class MarkerSceneSymbolImpl;
class SimpleMarkerSceneSymbolImpl;
} // namespace QGVImpl

// Base of the 3D point symbols of scenes ("MarkerSceneSymbol", not creatable): size in scene units,
// orientation in degrees and anchor. After JSON of another kind its properties read the defaults of no
// symbol and its setters do nothing.
class QmlMarkerSceneSymbol : public QmlSymbol
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::SceneSymbolAnchorPosition anchorPosition READ anchorPosition WRITE setAnchorPosition
            NOTIFY anchorPositionChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double depth READ depth WRITE setDepth NOTIFY depthChanged)
    Q_PROPERTY(float heading READ heading WRITE setHeading NOTIFY headingChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(float pitch READ pitch WRITE setPitch NOTIFY pitchChanged)
    Q_PROPERTY(float roll READ roll WRITE setRoll NOTIFY rollChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)

public:
    // There is no constructor without a core symbol, so a derived class has to supply one.
    QmlMarkerSceneSymbol(const std::shared_ptr<QGVImpl::MarkerSceneSymbolImpl> &impl, QObject *parent);
    ~QmlMarkerSceneSymbol() override;

    // Null when the core symbol is not of this class; check the result before use.
    const QGVImpl::MarkerSceneSymbolImpl *rtMarkerSceneSymbolImpl() const;
    QGVImpl::MarkerSceneSymbolImpl *rtMarkerSceneSymbolImpl();
    std::shared_ptr<QGVImpl::MarkerSceneSymbolImpl> rtMarkerSceneSymbolImplSP() const;
    std::shared_ptr<QGVImpl::MarkerSceneSymbolImpl> rtMarkerSceneSymbolImplSP();

    void emitAllChanged() override;

    QmlEnums::SceneSymbolAnchorPosition anchorPosition() const;
    void setAnchorPosition(QmlEnums::SceneSymbolAnchorPosition anchorPosition);
    QColor color() const;
    void setColor(const QColor &color);
    // Reads NaN without a matching core symbol, as height and width do.
    double depth() const;
    void setDepth(double depth);
    // Angles are float while QML numbers are double: 0.1 written in QML reaches the setter as
    // about 0.10000000149.
    float heading() const;
    void setHeading(float heading);
    double height() const;
    void setHeight(double height);
    float pitch() const;
    void setPitch(float pitch);
    float roll() const;
    void setRoll(float roll);
    double width() const;
    void setWidth(double width);

signals:
    void anchorPositionChanged();
    void colorChanged();
    void depthChanged();
    void headingChanged();
    void heightChanged();
    void pitchChanged();
    void rollChanged();
    void widthChanged();
};

// A plain 3D shape ("SimpleMarkerSceneSymbol"): cone, cube, cylinder, diamond, sphere or tetrahedron.
class QmlSimpleMarkerSceneSymbol : public QmlMarkerSceneSymbol
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::SimpleMarkerSceneSymbolStyle style READ style WRITE setStyle NOTIFY styleChanged)

public:
    // Makes its own core symbol, which is what lets this type be created without one.
    explicit QmlSimpleMarkerSceneSymbol(QObject *parent = nullptr);
    // Wraps a core symbol that already exists, sharing it instead of copying it.
    QmlSimpleMarkerSceneSymbol(
        const std::shared_ptr<QGVImpl::SimpleMarkerSceneSymbolImpl> &impl, QObject *parent);
    ~QmlSimpleMarkerSceneSymbol() override;

    const QGVImpl::SimpleMarkerSceneSymbolImpl *rtSimpleMarkerSceneSymbolImpl() const;
    QGVImpl::SimpleMarkerSceneSymbolImpl *rtSimpleMarkerSceneSymbolImpl();
    std::shared_ptr<QGVImpl::SimpleMarkerSceneSymbolImpl> rtSimpleMarkerSceneSymbolImplSP() const;
    std::shared_ptr<QGVImpl::SimpleMarkerSceneSymbolImpl> rtSimpleMarkerSceneSymbolImplSP();

    // Covers the inherited signals as well as styleChanged.
    void emitAllChanged() override;

    QmlEnums::SimpleMarkerSceneSymbolStyle style() const;
    void setStyle(QmlEnums::SimpleMarkerSceneSymbolStyle style);

signals:
    void styleChanged();
};
