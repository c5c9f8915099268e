/*
 * Keeps the shared core symbol behind a QML symbol, together with the helper that makes its
 * swatch. Kinds build on it by casting the core symbol to their own class. New JSON replaces the
 * core symbol, rewires the swatch and then lets the virtual emitAllChanged announce the kind's
 * properties.
 */
#include "QmlSymbol.h"

#include "QGVImplJsonUtility.h"
#include "QmlSwatchOptions.h"
#include "QmlSymbolImage.h"
#include "SymbolImpl.h"

#include <QJsonObject>

QmlSymbol::QmlSymbol(QObject *parent)
    : QmlObject(parent)
{
    // Must exist before connectSignals, which uses it unchecked.
    m_symbolImage = new QmlSymbolImage(this);
    connectSignals();
}

QmlSymbol::QmlSymbol(const std::shared_ptr<QGVImpl::SymbolImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_symbol(impl)
{
    m_symbolImage = new QmlSymbolImage(this);
    if (m_symbol)
        connectSignals();
}

QmlSymbol::~QmlSymbol()
{
    // The swatch leaves the image provider while the symbol is still whole.
    disconnect(m_swatchConnection);
    // With the connection already cut, a URL change during deletion cannot call back into this
    // half-destroyed symbol.
    delete m_symbolImage;
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlSymbol::rtObjectImplSP() const
{
    return m_symbol;
}

const QGVImpl::SymbolImpl *QmlSymbol::rtSymbolImpl() const
{
    return m_symbol.get();
}

QGVImpl::SymbolImpl *QmlSymbol::rtSymbolImpl()
{
    return m_symbol.get();
}

const QGVImpl::ObjectImpl *QmlSymbol::rtObject() const
{
    return m_symbol.get();
}

QGVImpl::ObjectImpl *QmlSymbol::rtObject()
{
    return m_symbol.get();
}

QString QmlSymbol::toJsonString() const
{
    return m_symbol ? m_symbol->toJson() : QString();
}

QJsonObject QmlSymbol::unknownJsonObj() const
{
    return m_symbol ? m_symbol->unknownJson() : QJsonObject();
}

QJsonObject QmlSymbol::unsupportedJsonObj() const
{
    return m_symbol ? m_symbol->unsupportedJson() : QJsonObject();
}

void QmlSymbol::setJson(const QJsonValue &json)
{
    std::shared_ptr<QGVImpl::SymbolImpl> symbol
        = QGVImpl::SymbolImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!symbol)
        return;
    // Holders given the previous core symbol keep using it.
    m_symbol = symbol;
    connectSignals();
    // Comes last so that handlers read the new core symbol with its swatch already wired.
    emitAllChanged();
}

void QmlSymbol::emitAllChanged() { }

QmlEnums::SymbolType QmlSymbol::symbolType() const
{
    return m_symbol ? static_cast<QmlEnums::SymbolType>(m_symbol->symbolType())
                    : QmlEnums::SymbolType::SymbolTypeUnknown;
}

QUrl QmlSymbol::swatchImage() const
{
    return m_symbolImage->url();
}

QmlSwatchOptions *QmlSymbol::swatchOptions() const
{
    return m_symbolImage->swatchOptions();
}

void QmlSymbol::createSwatch()
{
    if (m_symbol)
        m_symbolImage->createNewSwatch(QSize(-1, -1));
}

bool QmlSymbol::equals(QmlSymbol *symbol) const
{
    if (!m_symbol || !symbol)
        return false;
    return *m_symbol == symbol->rtSymbolImplSP();
}

std::shared_ptr<QGVImpl::SymbolImpl> QmlSymbol::rtSymbol(const QVariant &value)
{
    // A wrapper yields its own core symbol, shared with the caller; a map yields a new one that
    // nothing else holds.
    if (value.canConvert<QmlSymbol *>()) {
        auto *symbol = value.value<QmlSymbol *>();
        return symbol ? symbol->rtSymbolImplSP() : nullptr;
    }
    if (value.canConvert<QVariantMap>()) {
        const QJsonObject json = QJsonObject::fromVariantMap(value.toMap());
        return QGVImpl::SymbolImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    }
    return nullptr;
}

void QmlSymbol::connectSignals()
{
    // Without this, each setJson would add another connection and one URL change would run the
    // slot several times.
    if (m_swatchConnection)
        disconnect(m_swatchConnection);
    m_swatchConnection
        = connect(m_symbolImage, &QmlSymbolImage::urlChanged, this, &QmlSymbol::swatchUrlChanged);
    m_symbolImage->connectSignals();
}

void QmlSymbol::swatchUrlChanged()
{
    const QUrl url = m_symbolImage->url();
    // The stored URL serves only to detect changes; swatchImage reads from the image helper. A
    // repeated urlChanged with the same URL therefore stays silent.
    if (url == m_swatchImage)
        return;
    m_swatchImage = url;
    emit swatchImageChanged();
}
