#pragma once

#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <QJsonValue>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class ObjectImpl;
class SymbolImpl;
} // namespace QGVImpl

class QmlSwatchOptions;
class QmlSymbolImage;

// Base of every symbol kind ("Symbol"): the core symbol, its JSON form, its kind and its swatch. Not
// one-to-one: every hand-out from the core is a new wrapper, and wrappers over one core symbol see each
// other's changes.
class QmlSymbol : public QmlObject, public QmlJsonSerializable
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    // What the core symbol is; after JSON of another kind the wrapper keeps its class and this tells.
    Q_PROPERTY(QmlEnums::SymbolType symbolType READ symbolType CONSTANT)
    // Empty while a swatch is awaited; reading it then asks for one.
    Q_PROPERTY(QUrl swatchImage READ swatchImage NOTIFY swatchImageChanged)
    Q_PROPERTY(QmlSwatchOptions *swatchOptions READ swatchOptions CONSTANT)

public:
    // Without a core symbol until JSON gives one.
    explicit QmlSymbol(QObject *parent = nullptr);
    QmlSymbol(const std::shared_ptr<QGVImpl::SymbolImpl> &impl, QObject *parent);
    ~QmlSymbol() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::SymbolImpl *rtSymbolImpl() const;
    virtual QGVImpl::SymbolImpl *rtSymbolImpl();
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    // JSON the core makes no symbol of leaves everything as it was, without a signal.
    void setJson(const QJsonValue &json) override;
    // Emits the change signals of every property of the kind; the base has none to emit.
    virtual void emitAllChanged();

    std::shared_ptr<QGVImpl::SymbolImpl> rtSymbolImplSP() const { return m_symbol; }
    std::shared_ptr<QGVImpl::SymbolImpl> rtSymbolImplSP() { return m_symbol; }

    // The core symbol as the kind's own class, or null when it is none (JSON of another kind put it there).
    template<typename Impl>
    Impl *rtSymbolImplAs() const
    {
        return dynamic_cast<Impl *>(m_symbol.get());
    }

    QmlEnums::SymbolType symbolType() const;
    QUrl swatchImage() const;
    QmlSwatchOptions *swatchOptions() const;
    QmlSymbolImage *symbolImage() const { return m_symbolImage; }

    Q_INVOKABLE void createSwatch();
    Q_INVOKABLE bool equals(QmlSymbol *symbol) const;

    // The core symbol behind a value QML passes for a symbol: a symbol wrapper's, or one made of a JSON
    // map; null for anything else.
    static std::shared_ptr<QGVImpl::SymbolImpl> rtSymbol(const QVariant &value);

    // Rewires the swatch to the current core symbol; kinds call it after replacing it.
    void connectSignals();

signals:
    void swatchImageChanged();

private:
    void swatchUrlChanged();

    std::shared_ptr<QGVImpl::SymbolImpl> m_symbol;
    QUrl m_swatchImage;
    QmlSymbolImage *m_symbolImage = nullptr;
    QMetaObject::Connection m_swatchConnection;
};
