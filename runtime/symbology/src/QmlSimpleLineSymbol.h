/*
 * Declares the QML form of a simple line symbol: three enumeration properties on top of the
 * general line symbol. It stores nothing itself and reaches the core symbol through typed
 * accessors over the base's pointer.
 */
#pragma once

#include "QmlLineSymbol.h"

namespace QGVImpl {
class SimpleLineSymbolImpl;
} // namespace QGVImpl

// A line drawn in one of the plain styles, with arrow heads from 100.2 ("SimpleLineSymbol").
class QmlSimpleLineSymbol : public QmlLineSymbol
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::SimpleLineSymbolStyle style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(QmlEnums::SimpleLineSymbolMarkerStyle markerStyle READ markerStyle WRITE setMarkerStyle NOTIFY
            markerStyleChanged REVISION 2)
    Q_PROPERTY(QmlEnums::SimpleLineSymbolMarkerPlacement markerPlacement READ markerPlacement WRITE
            setMarkerPlacement NOTIFY markerPlacementChanged REVISION 2)

public:
    explicit QmlSimpleLineSymbol(QObject *parent = nullptr);
    QmlSimpleLineSymbol(const std::shared_ptr<QGVImpl::SimpleLineSymbolImpl> &impl, QObject *parent);
    ~QmlSimpleLineSymbol() override;

    // Null after JSON of another kind (see QmlLineSymbol).
    const QGVImpl::SimpleLineSymbolImpl *rtSimpleLineSymbolImpl() const;
    QGVImpl::SimpleLineSymbolImpl *rtSimpleLineSymbolImpl();
    std::shared_ptr<QGVImpl::SimpleLineSymbolImpl> rtSimpleLineSymbolImplSP() const;
    // Null in the same cases as the raw pointers, so test the result before use.
    std::shared_ptr<QGVImpl::SimpleLineSymbolImpl> rtSimpleLineSymbolImplSP();

    QmlEnums::SimpleLineSymbolStyle style() const;
    void setStyle(QmlEnums::SimpleLineSymbolStyle style);
    QmlEnums::SimpleLineSymbolMarkerStyle markerStyle() const;
    void setMarkerStyle(QmlEnums::SimpleLineSymbolMarkerStyle markerStyle);
    QmlEnums::SimpleLineSymbolMarkerPlacement markerPlacement() const;
    void setMarkerPlacement(QmlEnums::SimpleLineSymbolMarkerPlacement markerPlacement);

    // Extends the base version, which the implementation calls first.
    void emitAllChanged() override;

signals:
    void styleChanged();
    // Carries the same revision as its property, so QML that imports an earlier version sees
    // neither of them; C++ connections are not affected.
    Q_REVISION(2) void markerStyleChanged();
    Q_REVISION(2) void markerPlacementChanged();
};
