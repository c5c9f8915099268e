#pragma once

#include "QmlSymbol.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class CompositeSymbolImpl;
} // namespace QGVImpl

class QmlSymbolListModel;

// Symbols drawn one over the other ("CompositeSymbol"); symbols declared inside it become its layers in
// declaration order.
class QmlCompositeSymbol : public QmlSymbol
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // One model for the symbol's life, over its core list.
    Q_PROPERTY(QmlSymbolListModel *symbols READ symbols NOTIFY symbolsChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlCompositeSymbol(QObject *parent = nullptr);
    QmlCompositeSymbol(const std::shared_ptr<QGVImpl::CompositeSymbolImpl> &impl, QObject *parent);
    ~QmlCompositeSymbol() override;

    const QGVImpl::CompositeSymbolImpl *rtCompositeSymbolImpl() const;
    QGVImpl::CompositeSymbolImpl *rtCompositeSymbolImpl();
    std::shared_ptr<QGVImpl::CompositeSymbolImpl> rtCompositeSymbolImplSP() const;
    std::shared_ptr<QGVImpl::CompositeSymbolImpl> rtCompositeSymbolImplSP();

    QmlSymbolListModel *symbols() const;
    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    void emitAllChanged() override;

signals:
    void symbolsChanged();

private:
    mutable QmlSymbolListModel *m_symbols = nullptr;
};
