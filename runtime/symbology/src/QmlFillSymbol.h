#pragma once

#include "QmlLineSymbol.h"
#include "QmlSymbol.h"

#include <QColor>

namespace QGVImpl {
class FillSymbolImpl;
} // namespace QGVImpl

// Base of the fill symbols ("FillSymbol", not creatable): colour and outline. A line symbol declared
// inside one is its outline.
class QmlFillSymbol : public QmlSymbol
{
    Q_OBJECT

    Q_CLASSINFO("DefaultProperty", "outline")
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // A new wrapper over the shared core outline at every read; null for none and for an outline that
    // is no simple line.
    Q_PROPERTY(QmlLineSymbol *outline READ outline WRITE setOutline NOTIFY outlineChanged)

public:
    QmlFillSymbol(const std::shared_ptr<QGVImpl::FillSymbolImpl> &impl, QObject *parent);
    ~QmlFillSymbol() override;

    // Null when JSON of another kind put a core symbol of another class under this wrapper; the
    // properties then read empty and their setters do nothing.
    const QGVImpl::FillSymbolImpl *rtFillSymbolImpl() const;
    QGVImpl::FillSymbolImpl *rtFillSymbolImpl();
    std::shared_ptr<QGVImpl::FillSymbolImpl> rtFillSymbolImplSP() const;
    std::shared_ptr<QGVImpl::FillSymbolImpl> rtFillSymbolImplSP();

    QColor color() const;
    void setColor(const QColor &color);
    QmlLineSymbol *outline() const;
    // Shares the line's core symbol; null removes the outline. Always emits.
    void setOutline(QmlLineSymbol *outline);

    void emitAllChanged() override;

signals:
    void colorChanged();
    void outlineChanged();
};
