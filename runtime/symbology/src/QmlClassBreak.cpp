/*
 * Exposes one runtime class break to QML through a shared pointer that each getter and setter goes
 * through. Without a break the getters fall back to an empty string, 0.0 or null and the setters
 * do nothing. Text and number setters write and signal only when the value differs. Loading JSON
 * is different: it puts a new break in place of the held one instead of editing it.
 */
#include "QmlClassBreak.h"

#include "ClassBreaksRendererImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"

QmlClassBreak::QmlClassBreak(QObject *parent)
    : QmlClassBreak(std::make_shared<QGVImpl::ClassBreakImpl>(), parent)
{ }

QmlClassBreak::QmlClassBreak(const std::shared_ptr<QGVImpl::ClassBreakImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlClassBreak::~QmlClassBreak() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlClassBreak::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlClassBreak::toJsonString() const
{
    return m_impl ? m_impl->toJson() : QString();
}

QJsonObject QmlClassBreak::unknownJsonObj() const
{
    return m_impl ? m_impl->unknownJson() : QJsonObject();
}

QJsonObject QmlClassBreak::unsupportedJsonObj() const
{
    return QJsonObject();
}

void QmlClassBreak::setJson(const QJsonValue &json)
{
    auto impl = QGVImpl::ClassBreakImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!impl)
        return;
    // Only this wrapper moves to the new break; others that shared the old one keep it. The swap
    // comes before the signals so that a handler reading label() already gets the new text. All
    // five go out, even for values that did not change.
    m_impl = std::move(impl);
    emit descriptionChanged();
    emit labelChanged();
    emit maxValueChanged();
    emit minValueChanged();
    emit symbolChanged();
}

QString QmlClassBreak::description() const
{
    return m_impl ? m_impl->description() : QString();
}

void QmlClassBreak::setDescription(const QString &description)
{
    if (!m_impl || m_impl->description() == description)
        return;
    m_impl->setDescription(description);
    emit descriptionChanged();
}

QString QmlClassBreak::label() const
{
    return m_impl ? m_impl->label() : QString();
}

void QmlClassBreak::setLabel(const QString &label)
{
    if (!m_impl || m_impl->label() == label)
        return;
    m_impl->setLabel(label);
    emit labelChanged();
}

double QmlClassBreak::minValue() const
{
    return m_impl ? m_impl->minValue() : 0.0;
}

void QmlClassBreak::setMinValue(double value)
{
    // Plain inequality: a NaN is always a change.
    if (!m_impl || m_impl->minValue() == value)
        return;
    m_impl->setMinValue(value);
    emit minValueChanged();
}

double QmlClassBreak::maxValue() const
{
    return m_impl ? m_impl->maxValue() : 0.0;
}

void QmlClassBreak::setMaxValue(double value)
{
    if (!m_impl || m_impl->maxValue() == value)
        return;
    m_impl->setMaxValue(value);
    emit maxValueChanged();
}

QmlSymbol *QmlClassBreak::symbol() const
{
    return m_impl ? QmlSymbolFactory::create(m_impl->symbol()) : nullptr;
}

void QmlClassBreak::setSymbol(QmlSymbol *symbol)
{
    if (!m_impl)
        return;
    // No comparison here: setting the same symbol again signals again. A null argument passes a
    // null symbol to the break.
    m_impl->setSymbol(symbol ? symbol->rtSymbolImplSP() : nullptr);
    emit symbolChanged();
}

QmlClassBreak *QmlClassBreak::clone() const
{
    auto copy = m_impl ? m_impl->clone() : nullptr;
    return copy ? javaScriptOwned(new QmlClassBreak(copy, nullptr)) : nullptr;
}

bool QmlClassBreak::equals(QmlClassBreak *classBreak) const
{
    // A wrapper without a break equals nothing, not even itself.
    return classBreak && m_impl && *m_impl == classBreak->rtClassBreakImplSP();
}
