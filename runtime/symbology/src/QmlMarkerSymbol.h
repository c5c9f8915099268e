#pragma once

#include "QmlSymbol.h"

namespace QGVImpl {
class MarkerSymbolImpl;
} // namespace QGVImpl

// Base of the marker symbols ("MarkerSymbol", not creatable): angle, offsets and how the angle is read.
class QmlMarkerSymbol : public QmlSymbol
{
    Q_OBJECT

    Q_PROPERTY(float angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(QmlEnums::SymbolAngleAlignment angleAlignment READ angleAlignment WRITE setAngleAlignment
            NOTIFY angleAlignmentChanged)
    Q_PROPERTY(float leaderOffsetX READ leaderOffsetX WRITE setLeaderOffsetX NOTIFY leaderOffsetXChanged)
    Q_PROPERTY(float leaderOffsetY READ leaderOffsetY WRITE setLeaderOffsetY NOTIFY leaderOffsetYChanged)
    Q_PROPERTY(float offsetX READ offsetX WRITE setOffsetX NOTIFY offsetXChanged)
    Q_PROPERTY(float offsetY READ offsetY WRITE setOffsetY NOTIFY offsetYChanged)
    Q_PROPERTY(QmlEnums::RotationType rotationType READ rotationType WRITE setRotationType NOTIFY
            rotationTypeChanged)

public:
    QmlMarkerSymbol(const std::shared_ptr<QGVImpl::MarkerSymbolImpl> &impl, QObject *parent);
    ~QmlMarkerSymbol() override;

    // Null when JSON of another kind put a core symbol of another class under this wrapper; the
    // properties then read empty and their setters do nothing.
    const QGVImpl::MarkerSymbolImpl *rtMarkerSymbolImpl() const;
    QGVImpl::MarkerSymbolImpl *rtMarkerSymbolImpl();
    std::shared_ptr<QGVImpl::MarkerSymbolImpl> rtMarkerSymbolImplSP() const;
    std::shared_ptr<QGVImpl::MarkerSymbolImpl> rtMarkerSymbolImplSP();

    float angle() const;
    void setAngle(float angle);
    QmlEnums::SymbolAngleAlignment angleAlignment() const;
    void setAngleAlignment(QmlEnums::SymbolAngleAlignment angleAlignment);
    float leaderOffsetX() const;
    void setLeaderOffsetX(float leaderOffsetX);
    float leaderOffsetY() const;
    void setLeaderOffsetY(float leaderOffsetY);
    float offsetX() const;
    void setOffsetX(float offsetX);
    float offsetY() const;
    void setOffsetY(float offsetY);
    QmlEnums::RotationType rotationType() const;
    void setRotationType(QmlEnums::RotationType rotationType);

    void emitAllChanged() override;

signals:
    void angleChanged();
    void angleAlignmentChanged();
    void leaderOffsetXChanged();
    void leaderOffsetYChanged();
    void offsetXChanged();
    void offsetYChanged();
    void rotationTypeChanged();
};
