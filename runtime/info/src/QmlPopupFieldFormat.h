/*
 * Declares the QML element that holds how a popup field's dates and numbers are written. A script
 * can create one on its own, or C++ can wrap the format a field already has; both kinds hand out
 * the same shared implementation pointer, through which a field adopts the format.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class PopupFieldFormatImpl;
} // namespace QGVImpl

// A number and date format of a popup field ("PopupFieldFormat"). Every value lives in the
// implementation object; two wrappers over one object always agree.
class QmlPopupFieldFormat : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::PopupDateFormat popupDateFormat READ popupDateFormat WRITE setPopupDateFormat NOTIFY
            popupDateFormatChanged)
    Q_PROPERTY(int decimalPlaces READ decimalPlaces WRITE setDecimalPlaces NOTIFY decimalPlacesChanged)
    Q_PROPERTY(bool useThousandsSeparator READ useThousandsSeparator WRITE setUseThousandsSeparator NOTIFY
            useThousandsSeparatorChanged)

public:
    // Reachable through the meta-object, so a script can declare a format before any field uses
    // it.
    Q_INVOKABLE explicit QmlPopupFieldFormat(QObject *parent = nullptr);
    // The implementation object must not be null, as the property accessors use it unchecked.
    QmlPopupFieldFormat(const std::shared_ptr<QGVImpl::PopupFieldFormatImpl> &impl, QObject *parent);
    ~QmlPopupFieldFormat() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PopupFieldFormatImpl *rtPopupFieldFormatImpl() { return m_impl.get(); }
    const QGVImpl::PopupFieldFormatImpl *rtPopupFieldFormatImpl() const { return m_impl.get(); }
    // QmlPopupField::setFormat takes this pointer, so a format given to a field stays linked:
    // changing it here changes it for that field too.
    std::shared_ptr<QGVImpl::PopupFieldFormatImpl> rtPopupFieldFormatImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PopupFieldFormatImpl> rtPopupFieldFormatImplSP() const { return m_impl; }

    QmlEnums::PopupDateFormat popupDateFormat() const;
    void setPopupDateFormat(QmlEnums::PopupDateFormat popupDateFormat);
    int decimalPlaces() const;
    void setDecimalPlaces(int decimalPlaces);
    bool useThousandsSeparator() const;
    void setUseThousandsSeparator(bool useThousandsSeparator);

signals:
    void popupDateFormatChanged();
    void decimalPlacesChanged();
    void useThousandsSeparatorChanged();

private:
    // Shared with the fields that use this format, so destroying the wrapper does not take the
    // format from them.
    std::shared_ptr<QGVImpl::PopupFieldFormatImpl> m_impl;
};
