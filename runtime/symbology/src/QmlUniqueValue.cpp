/*
 * Implements the QML wrapper for one entry of a unique value renderer. Reads and writes pass
 * through to a shared UniqueValueImpl, with empty results and ignored writes when there is none.
 * Loading JSON replaces that object, whereas the setters change it in place, which matters when
 * several wrappers share an entry.
 */
#include "QmlUniqueValue.h"

#include "QGVImplJsonUtility.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"
#include "UniqueValueRendererImpl.h"

QmlUniqueValue::QmlUniqueValue(QObject *parent)
    : QmlUniqueValue(std::make_shared<QGVImpl::UniqueValueImpl>(), parent)
{ }

QmlUniqueValue::QmlUniqueValue(const std::shared_ptr<QGVImpl::UniqueValueImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlUniqueValue::~QmlUniqueValue() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlUniqueValue::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlUniqueValue::toJsonString() const
{
    return m_impl ? m_impl->toJson() : QString();
}

QJsonObject QmlUniqueValue::unknownJsonObj() const
{
    return m_impl ? m_impl->unknownJson() : QJsonObject();
}

QJsonObject QmlUniqueValue::unsupportedJsonObj() const
{
    // Always an empty object, whatever JSON was loaded.
    return QJsonObject();
}

void QmlUniqueValue::setJson(const QJsonValue &json)
{
    // Parses into a local first, so a failure leaves the current entry untouched.
    auto impl = QGVImpl::UniqueValueImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!impl)
        return;
    // Swaps the pointer rather than editing the entry. Other holders of the old entry keep it and
    // no longer see changes made here.
    m_impl = std::move(impl);
    emit descriptionChanged();
    emit labelChanged();
    emit symbolChanged();
    emit valuesChanged();
}

QString QmlUniqueValue::description() const
{
    return m_impl ? m_impl->description() : QString();
}

void QmlUniqueValue::setDescription(const QString &description)
{
    if (!m_impl || m_impl->description() == description)
        return;
    m_impl->setDescription(description);
    emit descriptionChanged();
}

QString QmlUniqueValue::label() const
{
    return m_impl ? m_impl->label() : QString();
}

void QmlUniqueValue::setLabel(const QString &label)
{
    if (!m_impl || m_impl->label() == label)
        return;
    m_impl->setLabel(label);
    emit labelChanged();
}

QmlSymbol *QmlUniqueValue::symbol() const
{
    // Built by the factory on each call, so two reads need not give the same pointer; compare
    // symbols by content.
    return m_impl ? QmlSymbolFactory::create(m_impl->symbol()) : nullptr;
}

void QmlUniqueValue::setSymbol(QmlSymbol *symbol)
{
    if (!m_impl)
        return;
    // Null clears the symbol. There is no equality test, so setting the same symbol again also
    // emits.
    m_impl->setSymbol(symbol ? symbol->rtSymbolImplSP() : nullptr);
    emit symbolChanged();
}

QVariantList QmlUniqueValue::values() const
{
    return m_impl ? m_impl->values() : QVariantList();
}

void QmlUniqueValue::setValues(const QVariantList &values)
{
    // Element by element: the same length and equal elements in order count as no change.
    if (!m_impl || m_impl->values() == values)
        return;
    m_impl->setValues(values);
    emit valuesChanged();
}

QmlUniqueValue *QmlUniqueValue::clone() const
{
    auto copy = m_impl ? m_impl->clone() : nullptr;
    // The copy is made without a parent and passes through javaScriptOwned before it is returned.
    // Without an impl the result is null.
    return copy ? javaScriptOwned(new QmlUniqueValue(copy, nullptr)) : nullptr;
}

bool QmlUniqueValue::equals(QmlUniqueValue *uniqueValue) const
{
    // Compares the entries, not the wrappers. A null argument gives false, and so does a missing
    // impl on this side.
    return uniqueValue && m_impl && *m_impl == uniqueValue->rtUniqueValueImplSP();
}
