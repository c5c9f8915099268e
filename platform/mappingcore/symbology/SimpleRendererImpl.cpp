/*
 * Gives the same symbol to whatever feature is drawn and carries a description and label beside
 * it. The setters store a value and then emit its signal, but only when the value differs, while
 * readMembers fills the same fields straight from JSON without emitting. writeMembers puts them
 * back under the keys that readMembers takes them from.
 */
#include "SimpleRendererImpl.h"

#include "JsonMembers.h"
#include "SymbolImpl.h"

#include <QJsonDocument>

namespace QGVImpl {

namespace {

const QString DescriptionKey = QStringLiteral("description");
const QString LabelKey = QStringLiteral("label");
const QString SymbolKey = QStringLiteral("symbol");

} // namespace

SimpleRendererImpl::SimpleRendererImpl() = default;

SimpleRendererImpl::~SimpleRendererImpl() = default;

QString SimpleRendererImpl::kindName()
{
    return QStringLiteral("simple");
}

QString SimpleRendererImpl::typeName() const
{
    return kindName();
}

std::shared_ptr<SymbolImpl> SimpleRendererImpl::symbol(const std::shared_ptr<FeatureImpl> &feature) const
{
    return feature ? m_symbol : nullptr;
}

void SimpleRendererImpl::setDescription(const QString &description)
{
    if (m_description == description)
        return;
    m_description = description;
    emit descriptionChanged();
}

void SimpleRendererImpl::setLabel(const QString &label)
{
    if (m_label == label)
        return;
    m_label = label;
    emit labelChanged();
}

void SimpleRendererImpl::setSymbol(const std::shared_ptr<SymbolImpl> &symbol)
{
    // Pointers are compared, not content: an equal symbol in another object still replaces this
    // one and emits.
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    emit symbolChanged();
}

void SimpleRendererImpl::readMembers(QJsonObject &json)
{
    RendererImpl::readMembers(json);
    m_description = JsonMembers::takeString(json, DescriptionKey);
    m_label = JsonMembers::takeString(json, LabelKey);
    const QJsonValue symbol = json.take(SymbolKey);
    // The nested object is turned back into text because SymbolImpl::fromJson parses a string. A
    // missing or non-object member leaves no symbol, and writeMembers then leaves the member out.
    m_symbol = symbol.isObject() ? SymbolImpl::fromJson(
                   QString::fromUtf8(QJsonDocument(symbol.toObject()).toJson(QJsonDocument::Compact)))
                                 : nullptr;
}

void SimpleRendererImpl::writeMembers(QJsonObject &json) const
{
    RendererImpl::writeMembers(json);
    json.insert(DescriptionKey, m_description);
    json.insert(LabelKey, m_label);
    if (m_symbol)
        json.insert(SymbolKey, m_symbol->toJsonObject());
}

} // namespace QGVImpl
