/*
 * Forwards the properties of a popup field to its implementation object and supplies the callbacks
 * for a QML list of fields. No value is cached in the wrapper, so each getter asks the
 * implementation and each plain setter compares with it before writing and notifying. The format
 * is itself a shared implementation object, unwrapped on writing and wrapped on reading.
 */
#include "QmlPopupField.h"

#include "PopupFieldImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupFieldFormat.h"

#include <QList>

using PopupFieldList = QList<std::shared_ptr<QGVImpl::PopupFieldImpl>>;

// Delegates with a fresh implementation object, so m_impl is set and the signals are connected in
// one place for both constructors.
QmlPopupField::QmlPopupField(QObject *parent)
    : QmlPopupField(std::make_shared<QGVImpl::PopupFieldImpl>(), parent)
{ }

QmlPopupField::QmlPopupField(const std::shared_ptr<QGVImpl::PopupFieldImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlPopupField::~QmlPopupField() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupField::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPopupField::fieldName() const
{
    return m_impl->fieldName();
}

void QmlPopupField::setFieldName(const QString &fieldName)
{
    // The comparison uses the implementation's current value, so a change made through another
    // wrapper of the same field is taken into account.
    if (m_impl->fieldName() == fieldName)
        return;
    m_impl->setFieldName(fieldName);
    emit fieldNameChanged();
}

QmlPopupFieldFormat *QmlPopupField::format() const
{
    return javaScriptOwned<QmlPopupFieldFormat>(m_impl->format());
}

void QmlPopupField::setFormat(QmlPopupFieldFormat *format)
{
    // A null format becomes an empty shared pointer and removes the field's format. Nothing is
    // compared here, so the signal follows each call.
    m_impl->setFormat(format ? format->rtPopupFieldFormatImplSP() : nullptr);
    emit formatChanged();
}

bool QmlPopupField::editable() const
{
    return m_impl->isEditable();
}

void QmlPopupField::setEditable(bool editable)
{
    if (m_impl->isEditable() == editable)
        return;
    m_impl->setEditable(editable);
    emit editableChanged();
}

bool QmlPopupField::visible() const
{
    return m_impl->isVisible();
}

void QmlPopupField::setVisible(bool visible)
{
    if (m_impl->isVisible() == visible)
        return;
    m_impl->setVisible(visible);
    emit visibleChanged();
}

QString QmlPopupField::label() const
{
    return m_impl->label();
}

void QmlPopupField::setLabel(const QString &label)
{
    if (m_impl->label() == label)
        return;
    m_impl->setLabel(label);
    emit labelChanged();
}

QmlEnums::PopupStringFieldOption QmlPopupField::stringFieldOption() const
{
    return static_cast<QmlEnums::PopupStringFieldOption>(m_impl->stringFieldOption());
}

void QmlPopupField::setStringFieldOption(QmlEnums::PopupStringFieldOption stringFieldOption)
{
    // The implementation keeps the option as an int, hence the cast before comparing and again
    // before storing.
    if (m_impl->stringFieldOption() == static_cast<int>(stringFieldOption))
        return;
    m_impl->setStringFieldOption(static_cast<int>(stringFieldOption));
    emit stringFieldOptionChanged();
}

QString QmlPopupField::tooltip() const
{
    return m_impl->tooltip();
}

void QmlPopupField::setTooltip(const QString &tooltip)
{
    if (m_impl->tooltip() == tooltip)
        return;
    m_impl->setTooltip(tooltip);
    emit tooltipChanged();
}

int QmlPopupField::listCount(QQmlListProperty<QmlPopupField> *list)
{
    // The data pointer is untyped, so the list property must have been built over a
    // PopupFieldList.
    return static_cast<PopupFieldList *>(list->data)->size();
}

QmlPopupField *QmlPopupField::listAt(QQmlListProperty<QmlPopupField> *list, int index)
{
    const auto *items = static_cast<PopupFieldList *>(list->data);
    // For two entries, index 2 equals the size and gives null; the range test has to come before
    // at(), which requires a valid index.
    if (index < 0 || index >= items->size() || !items->at(index))
        return nullptr;
    return javaScriptOwned<QmlPopupField>(items->at(index));
}

void QmlPopupField::listAppend(QQmlListProperty<QmlPopupField> *list, QmlPopupField *item)
{
    // Stores the field itself and not its wrapper, so later edits through that wrapper show in the
    // list.
    static_cast<PopupFieldList *>(list->data)->append(item->rtPopupFieldImplSP());
}

void QmlPopupField::listClear(QQmlListProperty<QmlPopupField> *list)
{
    static_cast<PopupFieldList *>(list->data)->clear();
}
