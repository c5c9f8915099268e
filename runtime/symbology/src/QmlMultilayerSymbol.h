/*
 * Declares the QML types for symbols built from layers. The base class carries the colour, which
 * all kinds share, and the point and polyline classes add their own measures. The classes hold no
 * fields: values live in the core symbol kept by QmlSymbol, and each class has accessors that view
 * it as its own kind.
 */
#pragma once

#include "QmlSymbol.h"

#include <QColor>

#include <memory>

namespace QGVImpl {
// Forward declarations are enough for the pointers used here and spare users of this header the
// core's own headers.
class MultilayerPointSymbolImpl;
class MultilayerPolylineSymbolImpl;
class MultilayerSymbolImpl;
} // namespace QGVImpl

// Symbols made of symbol layers ("MultilayerSymbol" and its point, polyline and polygon kinds); the layers
// are reached through json. Declared in QML they have no core symbol until json gives one: their getters
// then read NaN, 0 or an invalid colour and their setters do nothing.
class QmlMultilayerSymbol : public QmlSymbol
{
    Q_OBJECT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    // The form QML uses; it starts without a core symbol.
    explicit QmlMultilayerSymbol(QObject *parent = nullptr);
    // Wraps an existing core symbol and shares it: changes made through the wrapper show for its
    // other holders too.
    QmlMultilayerSymbol(const std::shared_ptr<QGVImpl::MultilayerSymbolImpl> &impl, QObject *parent);
    ~QmlMultilayerSymbol() override;

    // These accessors return null when there is no core symbol of this kind, so test the result
    // before use.
    const QGVImpl::MultilayerSymbolImpl *rtMultilayerSymbolImpl() const;
    QGVImpl::MultilayerSymbolImpl *rtMultilayerSymbolImpl();
    std::shared_ptr<QGVImpl::MultilayerSymbolImpl> rtMultilayerSymbolImplSP() const;
    std::shared_ptr<QGVImpl::MultilayerSymbolImpl> rtMultilayerSymbolImplSP();

    QColor color() const;
    void setColor(const QColor &color);

signals:
    // Sent by setColor() after a real change; a change made directly on the core symbol does not
    // pass through there.
    void colorChanged();
};

// Adds rotation and size to the shared colour. These need a core symbol of the point kind, while
// the colour needs only a multilayer one.
class QmlMultilayerPointSymbol : public QmlMultilayerSymbol
{
    Q_OBJECT

    Q_PROPERTY(float angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(float size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QmlEnums::SymbolAngleAlignment angleAlignment READ angleAlignment WRITE setAngleAlignment
            NOTIFY angleAlignmentChanged)

public:
    explicit QmlMultilayerPointSymbol(QObject *parent = nullptr);
    QmlMultilayerPointSymbol(
        const std::shared_ptr<QGVImpl::MultilayerPointSymbolImpl> &impl, QObject *parent);
    ~QmlMultilayerPointSymbol() override;

    const QGVImpl::MultilayerPointSymbolImpl *rtMultilayerPointSymbolImpl() const;
    QGVImpl::MultilayerPointSymbolImpl *rtMultilayerPointSymbolImpl();
    std::shared_ptr<QGVImpl::MultilayerPointSymbolImpl> rtMultilayerPointSymbolImplSP() const;
    std::shared_ptr<QGVImpl::MultilayerPointSymbolImpl> rtMultilayerPointSymbolImplSP();

    float angle() const;
    void setAngle(float angle);
    float size() const;
    void setSize(float size);
    // Without a core symbol it reads as the enumerator with value 0, as an enum has no NaN to mark
    // the gap.
    QmlEnums::SymbolAngleAlignment angleAlignment() const;
    void setAngleAlignment(QmlEnums::SymbolAngleAlignment alignment);

signals:
    void angleChanged();
    void sizeChanged();
    void angleAlignmentChanged();
};

// Adds a width, which reads NaN and ignores writes as long as there is no core polyline symbol.
class QmlMultilayerPolylineSymbol : public QmlMultilayerSymbol
{
    Q_OBJECT

    Q_PROPERTY(float width READ width WRITE setWidth NOTIFY widthChanged)

public:
    explicit QmlMultilayerPolylineSymbol(QObject *parent = nullptr);
    QmlMultilayerPolylineSymbol(
        const std::shared_ptr<QGVImpl::MultilayerPolylineSymbolImpl> &impl, QObject *parent);
    ~QmlMultilayerPolylineSymbol() override;

    const QGVImpl::MultilayerPolylineSymbolImpl *rtMultilayerPolylineSymbolImpl() const;
    QGVImpl::MultilayerPolylineSymbolImpl *rtMultilayerPolylineSymbolImpl();
    std::shared_ptr<QGVImpl::MultilayerPolylineSymbolImpl> rtMultilayerPolylineSymbolImplSP() const;
    std::shared_ptr<QGVImpl::MultilayerPolylineSymbolImpl> rtMultilayerPolylineSymbolImplSP();

    float width() const;
    void setWidth(float width);

signals:
    void widthChanged();
};

// Adds no properties or accessors of its own: colour comes from the base class. It still is a
// separate type, so that QML and C++ can tell polygon symbols from the other kinds.
class QmlMultilayerPolygonSymbol : public QmlMultilayerSymbol
{
    Q_OBJECT

public:
    explicit QmlMultilayerPolygonSymbol(QObject *parent = nullptr);
    // There is no polygon-specific core type in this signature, so a point or polyline symbol
    // would be accepted as well; pass only polygon symbols.
    QmlMultilayerPolygonSymbol(const std::shared_ptr<QGVImpl::MultilayerSymbolImpl> &impl, QObject *parent);
    ~QmlMultilayerPolygonSymbol() override;
};
