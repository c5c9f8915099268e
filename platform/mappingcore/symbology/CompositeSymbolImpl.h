#pragma once

#include "List.h"
#include "SymbolImpl.h"

#include <QHash>
#include <QJsonArray>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>

namespace QGVImpl {

// Pictures of symbols as list rows show them: a PNG data URL of the symbol's swatch at its natural size,
// made on the first ask for the symbol; `made` runs (in context's thread) once it is there. Empty until
// then, and for good when the swatch fails. A picture is kept per symbol and not redrawn after edits.
class SymbolPictures
{
public:
    QUrl url(const std::shared_ptr<SymbolImpl> &symbol, QObject *context, const std::function<void()> &made);

private:
    struct Entry
    {
        std::weak_ptr<SymbolImpl> symbol;
        QUrl url;
        bool asked = false;
    };
    QHash<const SymbolImpl *, Entry> m_entries;
};

// An ordered list of symbols, shared between a composite or multilayer symbol and whoever edits it.
class SymbolListImpl : public ObjectImpl, public List<SymbolImpl>
{
    Q_OBJECT

public:
    SymbolListImpl();
    ~SymbolListImpl() override;

    // A picture of the row's symbol (SymbolPictures); symbolUrlChanged(row) tells when it is made.
    QUrl symbolUrl(int index);

signals:
    void symbolAdded(int index);
    void symbolRemoved(int index);
    void symbolUrlChanged(int index);

protected:
    void elementAdded(int index) override { emit symbolAdded(index); }
    void elementRemoved(int index) override { emit symbolRemoved(index); }

private:
    SymbolPictures m_pictures;
};

// Symbols drawn one over the other, first at the bottom: in views and swatches each draws as it would alone.
// The natural swatch size is the largest of theirs. Shared by the composite and the multilayer kinds.
class LayeredSymbolImpl : public SymbolImpl
{
    Q_OBJECT

public:
    LayeredSymbolImpl();
    ~LayeredSymbolImpl() override;

    void drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const override;

protected:
    QSizeF naturalSwatchSize() const override;
    void drawSwatch(
        QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const override;
    // The list read from a JSON array of symbol objects (others skipped) and written back.
    void readLayers(const QJsonValue &value);
    QJsonArray writeLayers() const;

    std::shared_ptr<SymbolListImpl> m_layers;
};

// JSON "type" "compositeSymbol" with "symbols", an array of symbol objects drawn in order.
class CompositeSymbolImpl : public LayeredSymbolImpl
{
    Q_OBJECT

public:
    CompositeSymbolImpl();
    ~CompositeSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeCompositeSymbol;
    }
    // Never null.
    std::shared_ptr<SymbolListImpl> symbols() const { return m_layers; }

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;
};

// Symbols made of symbol layers ("symbolLayers", symbol objects drawn in order) with an overall "color"
// (kept as given; the layers draw in their own colours). The point kind adds "size", "angle" and
// "angleAlignment", the polyline kind "width"; numbers absent from the JSON read NaN.
class MultilayerSymbolImpl : public LayeredSymbolImpl
{
    Q_OBJECT

public:
    MultilayerSymbolImpl();
    ~MultilayerSymbolImpl() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    std::shared_ptr<SymbolListImpl> symbolLayers() const { return m_layers; }

protected:
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QColor m_color;
};

class MultilayerPointSymbolImpl : public MultilayerSymbolImpl
{
    Q_OBJECT

public:
    MultilayerPointSymbolImpl();
    ~MultilayerPointSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeMultilayerPointSymbol;
    }
    float size() const { return m_size; }
    void setSize(float size) { m_size = size; }
    float angle() const { return m_angle; }
    void setAngle(float angle) { m_angle = angle; }
    Qelvo::TerrikRuntime::SymbolAngleAlignment angleAlignment() const { return m_angleAlignment; }
    void setAngleAlignment(Qelvo::TerrikRuntime::SymbolAngleAlignment alignment)
    {
        m_angleAlignment = alignment;
    }

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    float m_size;
    float m_angle;
    Qelvo::TerrikRuntime::SymbolAngleAlignment m_angleAlignment
        = Qelvo::TerrikRuntime::SymbolAngleAlignment::SymbolAngleAlignmentMap;
};

class MultilayerPolylineSymbolImpl : public MultilayerSymbolImpl
{
    Q_OBJECT

public:
    MultilayerPolylineSymbolImpl();
    ~MultilayerPolylineSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeMultilayerPolylineSymbol;
    }
    float width() const { return m_width; }
    void setWidth(float width) { m_width = width; }

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    float m_width;
};

class MultilayerPolygonSymbolImpl : public MultilayerSymbolImpl
{
    Q_OBJECT

public:
    MultilayerPolygonSymbolImpl();
    ~MultilayerPolygonSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeMultilayerPolygonSymbol;
    }

protected:
    QString typeName() const override;
};

} // namespace QGVImpl
