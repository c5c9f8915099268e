#pragma once

#include "CoreEnums.h"
#include "KindJson.h"
#include "ObjectImpl.h"
#include "SwatchPainting.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class QPainter;
class QRectF;

namespace QGVImpl {

class GeometryImpl;
class TaskWatcherImpl;

// Base of the core's symbols, in the core's own JSON form (KindJson).
class SymbolImpl : public ObjectImpl, public KindJson
{
    Q_OBJECT

public:
    using Maker = std::function<std::shared_ptr<SymbolImpl>()>;

    SymbolImpl();
    ~SymbolImpl() override;

    virtual Qelvo::TerrikRuntime::SymbolType symbolType() const = 0;

    // Null for anything but a JSON object; an object of a kind the core does not know gives an
    // unsupported symbol that keeps it.
    static std::shared_ptr<SymbolImpl> fromJson(const QString &json);
    // Kinds make themselves known under their "type" name.
    static void registerKind(const QString &typeName, const Maker &maker);

    // Same kind and same content.
    bool operator==(const std::shared_ptr<SymbolImpl> &other) const;
    // A deep copy: shares nothing with this symbol.
    std::shared_ptr<SymbolImpl> clone() const;

    // Swatches: each call draws the symbol as it is now and delivers the picture queued, in request
    // order, through createSwatchCompleted with the watcher's task id. A width and height at screen
    // scale s give round(w*s) x round(h*s) pixels with device pixel ratio s; without a size the
    // symbol's natural size is used (scaled when a scale is given); no side exceeds 4096 pixels. A
    // geometry is fitted into the swatch and the symbol drawn along it. An invalid background leaves
    // the swatch transparent.
    std::shared_ptr<TaskWatcherImpl> createSwatch(const QColor &background);
    std::shared_ptr<TaskWatcherImpl> createSwatch(float screenScale, const QColor &background);
    std::shared_ptr<TaskWatcherImpl> createSwatch(
        float width, float height, float screenScale, const QColor &background);
    std::shared_ptr<TaskWatcherImpl> createSwatch(
        const std::shared_ptr<GeometryImpl> &geometry, float width, float height, const QColor &background);
    std::shared_ptr<TaskWatcherImpl> createSwatch(const std::shared_ptr<GeometryImpl> &geometry, float width,
        float height, float screenScale, const QColor &background);

    // Draws the symbol along geometry parts already placed in device-independent pixels, as a view does
    // for its features; kinds that draw nothing there (or are not known to this core) draw nothing.
    virtual void drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const;

signals:
    void createSwatchCompleted(const QUuid &taskId, const QImage &image);

protected:
    // Draw the swatches of the symbols they hold.
    friend class LayeredSymbolImpl;
    friend class DistanceCompositeSceneSymbolImpl;

    // The symbol's size in device-independent pixels when the swatch is given none.
    virtual QSizeF naturalSwatchSize() const;
    // Draws the symbol into rect (device-independent pixels); along geometry when one is given, which
    // the kind fits into rect (SwatchPainting::fit).
    virtual void drawSwatch(
        QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const;

private:
    std::shared_ptr<TaskWatcherImpl> startSwatch(const QString &call,
        const std::shared_ptr<GeometryImpl> &geometry, QSizeF size, float screenScale,
        const QColor &background);
};

// A symbol of a kind this core cannot draw; it keeps its JSON whole.
class UnsupportedSymbolImpl : public SymbolImpl
{
    Q_OBJECT

public:
    UnsupportedSymbolImpl();
    explicit UnsupportedSymbolImpl(const QJsonObject &json);
    ~UnsupportedSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeUnsupportedSymbol;
    }
    QJsonObject unsupportedJson() const override { return m_json; }

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QJsonObject m_json;
};

} // namespace QGVImpl
