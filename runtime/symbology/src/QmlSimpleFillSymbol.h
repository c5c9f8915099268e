#pragma once

#include "QmlFillSymbol.h"

namespace QGVImpl {
class SimpleFillSymbolImpl;
} // namespace QGVImpl

// An area filled in one of the plain styles ("SimpleFillSymbol").
class QmlSimpleFillSymbol : public QmlFillSymbol
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::SimpleFillSymbolStyle style READ style WRITE setStyle NOTIFY styleChanged)

public:
    explicit QmlSimpleFillSymbol(QObject *parent = nullptr);
    QmlSimpleFillSymbol(const std::shared_ptr<QGVImpl::SimpleFillSymbolImpl> &impl, QObject *parent);
    ~QmlSimpleFillSymbol() override;

    // Null after JSON of another kind (see QmlFillSymbol).
    const QGVImpl::SimpleFillSymbolImpl *rtSimpleFillSymbolImpl() const;
    QGVImpl::SimpleFillSymbolImpl *rtSimpleFillSymbolImpl();
    std::shared_ptr<QGVImpl::SimpleFillSymbolImpl> rtSimpleFillSymbolImplSP() const;
    std::shared_ptr<QGVImpl::SimpleFillSymbolImpl> rtSimpleFillSymbolImplSP();

    QmlEnums::SimpleFillSymbolStyle style() const;
    void setStyle(QmlEnums::SimpleFillSymbolStyle style);

    void emitAllChanged() override;

signals:
    void styleChanged();
};
