#pragma once

#include "QmlMarkerSymbol.h"
#include "QmlSimpleLineSymbol.h"

#include <QColor>

namespace QGVImpl {
class SimpleMarkerSymbolImpl;
} // namespace QGVImpl

// A marker of a plain shape ("SimpleMarkerSymbol"). A simple line symbol declared inside one is its
// outline.
class QmlSimpleMarkerSymbol : public QmlMarkerSymbol
{
    Q_OBJECT

    Q_CLASSINFO("DefaultProperty", "outline")
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // A new wrapper over the shared core outline at every read; null for none.
    Q_PROPERTY(QmlSimpleLineSymbol *outline READ outline WRITE setOutline NOTIFY outlineChanged)
    Q_PROPERTY(float size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QmlEnums::SimpleMarkerSymbolStyle style READ style WRITE setStyle NOTIFY styleChanged)

public:
    explicit QmlSimpleMarkerSymbol(QObject *parent = nullptr);
    QmlSimpleMarkerSymbol(const std::shared_ptr<QGVImpl::SimpleMarkerSymbolImpl> &impl, QObject *parent);
    ~QmlSimpleMarkerSymbol() override;

    // Null after JSON of another kind (see QmlMarkerSymbol).
    const QGVImpl::SimpleMarkerSymbolImpl *rtSimpleMarkerSymbolImpl() const;
    QGVImpl::SimpleMarkerSymbolImpl *rtSimpleMarkerSymbolImpl();
    std::shared_ptr<QGVImpl::SimpleMarkerSymbolImpl> rtSimpleMarkerSymbolImplSP() const;
    std::shared_ptr<QGVImpl::SimpleMarkerSymbolImpl> rtSimpleMarkerSymbolImplSP();

    QColor color() const;
    void setColor(const QColor &color);
    QmlSimpleLineSymbol *outline() const;
    // Shares the line's core symbol; null removes the outline. Always emits.
    void setOutline(QmlSimpleLineSymbol *outline);
    float size() const;
    void setSize(float size);
    QmlEnums::SimpleMarkerSymbolStyle style() const;
    void setStyle(QmlEnums::SimpleMarkerSymbolStyle style);

    void emitAllChanged() override;

signals:
    void colorChanged();
    void outlineChanged();
    void sizeChanged();
    void styleChanged();
};
