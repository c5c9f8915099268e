#pragma once

#include "QmlSymbol.h"

#include <QColor>

namespace QGVImpl {
class LineSymbolImpl;
} // namespace QGVImpl

// Base of the line symbols ("LineSymbol", not creatable): colour, width and antialiasing.
class QmlLineSymbol : public QmlSymbol
{
    Q_OBJECT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(float width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(bool antiAlias READ antiAlias WRITE setAntiAlias NOTIFY antiAliasChanged)

public:
    QmlLineSymbol(const std::shared_ptr<QGVImpl::LineSymbolImpl> &impl, QObject *parent);
    ~QmlLineSymbol() override;

    // Null when JSON of another kind put a core symbol of another class under this wrapper; the
    // properties then read empty and their setters do nothing.
    const QGVImpl::LineSymbolImpl *rtLineSymbolImpl() const;
    QGVImpl::LineSymbolImpl *rtLineSymbolImpl();
    std::shared_ptr<QGVImpl::LineSymbolImpl> rtLineSymbolImplSP() const;
    std::shared_ptr<QGVImpl::LineSymbolImpl> rtLineSymbolImplSP();

    QColor color() const;
    void setColor(const QColor &color);
    float width() const;
    void setWidth(float width);
    bool antiAlias() const;
    void setAntiAlias(bool antiAlias);

    void emitAllChanged() override;

signals:
    void colorChanged();
    void widthChanged();
    void antiAliasChanged();
};
