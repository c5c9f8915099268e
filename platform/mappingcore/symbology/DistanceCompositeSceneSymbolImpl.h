#pragma once

#include "List.h"
#include "SymbolImpl.h"

#include <memory>

namespace QGVImpl {

// One range of a distance composite scene symbol: its symbol is used while the camera is between the two
// distances. Ranges are kept as given, overlapping or inverted ones too. JSON {"minDistance",
// "maxDistance", "symbol"}.
class DistanceSymbolRangeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    DistanceSymbolRangeImpl();
    ~DistanceSymbolRangeImpl() override;

    double minDistance() const { return m_minDistance; }
    void setMinDistance(double distance) { m_minDistance = distance; }
    double maxDistance() const { return m_maxDistance; }
    void setMaxDistance(double distance) { m_maxDistance = distance; }
    // Null for none; a set symbol is shared, not copied.
    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }
    void setSymbol(const std::shared_ptr<SymbolImpl> &symbol) { m_symbol = symbol; }

    QJsonObject toJsonObject() const;
    // Null for anything but an object.
    static std::shared_ptr<DistanceSymbolRangeImpl> fromJson(const QJsonValue &json);

private:
    double m_minDistance = 0.0;
    double m_maxDistance = 0.0;
    std::shared_ptr<SymbolImpl> m_symbol;
};

class DistanceSymbolRangeListImpl : public ObjectImpl, public List<DistanceSymbolRangeImpl>
{
    Q_OBJECT

public:
    DistanceSymbolRangeListImpl();
    ~DistanceSymbolRangeListImpl() override;

signals:
    void distanceSymbolRangeAdded(int index);
    void distanceSymbolRangeRemoved(int index);

protected:
    void elementAdded(int index) override { emit distanceSymbolRangeAdded(index); }
    void elementRemoved(int index) override { emit distanceSymbolRangeRemoved(index); }
};

// A scene symbol that changes with the camera distance ("distanceCompositeSceneSymbol", member "ranges", an
// array of ranges in order). Its swatch is the one of the range nearest the camera (the smallest
// minDistance with a symbol, the first of equals).
class DistanceCompositeSceneSymbolImpl : public SymbolImpl
{
    Q_OBJECT

public:
    DistanceCompositeSceneSymbolImpl();
    ~DistanceCompositeSceneSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeDistanceCompositeSceneSymbol;
    }
    // Never null.
    std::shared_ptr<DistanceSymbolRangeListImpl> ranges() const { return m_ranges; }

protected:
    QSizeF naturalSwatchSize() const override;
    void drawSwatch(
        QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const override;
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    std::shared_ptr<SymbolImpl> nearestSymbol() const;

    std::shared_ptr<DistanceSymbolRangeListImpl> m_ranges;
};

} // namespace QGVImpl
