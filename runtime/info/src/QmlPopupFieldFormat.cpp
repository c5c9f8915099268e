/*
 * Forwards date and number formatting settings to a shared implementation object. A setter
 * compares with the stored value, writes, then notifies, so a handler that reads the property back
 * gets the new value.
 */
#include "QmlPopupFieldFormat.h"

#include "PopupFieldImpl.h"
#include "QmlJavaScriptOwned.h"

#include <QList>

using PopupFieldFormatList = QList<std::shared_ptr<QGVImpl::PopupFieldFormatImpl>>;

// The new implementation object starts out owned by this wrapper alone; a field that takes the
// format becomes a further owner.
QmlPopupFieldFormat::QmlPopupFieldFormat(QObject *parent)
    : QmlPopupFieldFormat(std::make_shared<QGVImpl::PopupFieldFormatImpl>(), parent)
{ }

QmlPopupFieldFormat::QmlPopupFieldFormat(
    const std::shared_ptr<QGVImpl::PopupFieldFormatImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Runs in the body because the base can reach the implementation object only after m_impl is
    // initialised.
    connectSignals();
}

QmlPopupFieldFormat::~QmlPopupFieldFormat() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupFieldFormat::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::PopupDateFormat QmlPopupFieldFormat::popupDateFormat() const
{
    return static_cast<QmlEnums::PopupDateFormat>(m_impl->popupDateFormat());
}

void QmlPopupFieldFormat::setPopupDateFormat(QmlEnums::PopupDateFormat popupDateFormat)
{
    // Compared as integers, since that is how the implementation keeps the enum.
    if (m_impl->popupDateFormat() == static_cast<int>(popupDateFormat))
        return;
    m_impl->setPopupDateFormat(static_cast<int>(popupDateFormat));
    emit popupDateFormatChanged();
}

int QmlPopupFieldFormat::decimalPlaces() const
{
    return m_impl->decimalPlaces();
}

void QmlPopupFieldFormat::setDecimalPlaces(int decimalPlaces)
{
    // With 2 stored, setting 2 again returns silently, while 3 is stored and signalled. No range
    // is checked at this level.
    if (m_impl->decimalPlaces() == decimalPlaces)
        return;
    m_impl->setDecimalPlaces(decimalPlaces);
    emit decimalPlacesChanged();
}

bool QmlPopupFieldFormat::useThousandsSeparator() const
{
    return m_impl->useThousandsSeparator();
}

void QmlPopupFieldFormat::setUseThousandsSeparator(bool useThousandsSeparator)
{
    if (m_impl->useThousandsSeparator() == useThousandsSeparator)
        return;
    m_impl->setUseThousandsSeparator(useThousandsSeparator);
    emit useThousandsSeparatorChanged();
}
