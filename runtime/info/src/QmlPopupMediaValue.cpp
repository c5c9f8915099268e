/*
 * Passes the chart fields and image URLs of a popup medium between QML and the shared
 * implementation object. Each setter takes the same steps: compare with the stored value, return
 * if equal, otherwise store and then signal. Storing comes before the signal because a directly
 * connected handler reads the property during the emit and would otherwise get the old value.
 */
#include "QmlPopupMediaValue.h"

#include "PopupFieldImpl.h"
#include "QmlJavaScriptOwned.h"

#include <QList>

using PopupMediaValueList = QList<std::shared_ptr<QGVImpl::PopupMediaValueImpl>>;

// Gives a value declared in QML a fresh implementation object, so the getters have something to
// ask from the start.
QmlPopupMediaValue::QmlPopupMediaValue(QObject *parent)
    : QmlPopupMediaValue(std::make_shared<QGVImpl::PopupMediaValueImpl>(), parent)
{ }

QmlPopupMediaValue::QmlPopupMediaValue(
    const std::shared_ptr<QGVImpl::PopupMediaValueImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlPopupMediaValue::~QmlPopupMediaValue() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupMediaValue::rtObjectImplSP() const
{
    return m_impl;
}

QStringList QmlPopupMediaValue::fieldNames() const
{
    return m_impl->fieldNames();
}

void QmlPopupMediaValue::setFieldNames(const QStringList &fieldNames)
{
    // Equality of string lists counts the order: going from a, b to b, a is a change and signals,
    // while setting a, b again does nothing.
    if (m_impl->fieldNames() == fieldNames)
        return;
    m_impl->setFieldNames(fieldNames);
    emit fieldNamesChanged();
}

QUrl QmlPopupMediaValue::linkUrl() const
{
    return m_impl->linkUrl();
}

void QmlPopupMediaValue::setLinkUrl(const QUrl &linkUrl)
{
    if (m_impl->linkUrl() == linkUrl)
        return;
    m_impl->setLinkUrl(linkUrl);
    emit linkUrlChanged();
}

QUrl QmlPopupMediaValue::sourceUrl() const
{
    return m_impl->sourceUrl();
}

void QmlPopupMediaValue::setSourceUrl(const QUrl &sourceUrl)
{
    if (m_impl->sourceUrl() == sourceUrl)
        return;
    m_impl->setSourceUrl(sourceUrl);
    emit sourceUrlChanged();
}

QString QmlPopupMediaValue::normalizeFieldName() const
{
    return m_impl->normalizeFieldName();
}

void QmlPopupMediaValue::setNormalizeFieldName(const QString &normalizeFieldName)
{
    if (m_impl->normalizeFieldName() == normalizeFieldName)
        return;
    m_impl->setNormalizeFieldName(normalizeFieldName);
    emit normalizeFieldNameChanged();
}

QString QmlPopupMediaValue::tooltipFieldName() const
{
    return m_impl->tooltipFieldName();
}

void QmlPopupMediaValue::setTooltipFieldName(const QString &tooltipFieldName)
{
    if (m_impl->tooltipFieldName() == tooltipFieldName)
        return;
    m_impl->setTooltipFieldName(tooltipFieldName);
    emit tooltipFieldNameChanged();
}
