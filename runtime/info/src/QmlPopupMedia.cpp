/*
 * Implements a QML wrapper for a popup medium: getters and setters pass straight through to the
 * shared implementation object. Setters for plain values stop when nothing changes, which keeps a
 * binding that writes back the same value from signalling again. The static list functions let a
 * QQmlListProperty work directly on a QList of implementation objects and ask for a wrapper only
 * when an entry is read.
 */
#include "QmlPopupMedia.h"

#include "PopupFieldImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupMediaValue.h"

#include <QList>

using PopupMediaList = QList<std::shared_ptr<QGVImpl::PopupMediaImpl>>;

QmlPopupMedia::QmlPopupMedia(QObject *parent)
    : QmlPopupMedia(std::make_shared<QGVImpl::PopupMediaImpl>(), parent)
{ }

QmlPopupMedia::QmlPopupMedia(const std::shared_ptr<QGVImpl::PopupMediaImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Runs after m_impl is set, in the constructor that the other one delegates to, so both ways
    // of construction get it once.
    connectSignals();
}

QmlPopupMedia::~QmlPopupMedia() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupMedia::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPopupMedia::caption() const
{
    return m_impl->caption();
}

void QmlPopupMedia::setCaption(const QString &caption)
{
    if (m_impl->caption() == caption)
        return;
    m_impl->setCaption(caption);
    emit captionChanged();
}

QString QmlPopupMedia::title() const
{
    return m_impl->title();
}

void QmlPopupMedia::setTitle(const QString &title)
{
    if (m_impl->title() == title)
        return;
    m_impl->setTitle(title);
    emit titleChanged();
}

QmlEnums::PopupMediaType QmlPopupMedia::popupMediaType() const
{
    return static_cast<QmlEnums::PopupMediaType>(m_impl->popupMediaType());
}

void QmlPopupMedia::setPopupMediaType(QmlEnums::PopupMediaType popupMediaType)
{
    if (m_impl->popupMediaType() == static_cast<int>(popupMediaType))
        return;
    m_impl->setPopupMediaType(static_cast<int>(popupMediaType));
    emit popupMediaTypeChanged();
}

QmlPopupMediaValue *QmlPopupMedia::value() const
{
    return javaScriptOwned<QmlPopupMediaValue>(m_impl->value());
}

// No comparison here, unlike the other setters: valueChanged is emitted even when the same value
// is set again. Null is passed on as a null implementation.
void QmlPopupMedia::setValue(QmlPopupMediaValue *value)
{
    m_impl->setValue(value ? value->rtPopupMediaValueImplSP() : nullptr);
    emit valueChanged();
}

int QmlPopupMedia::listCount(QQmlListProperty<QmlPopupMedia> *list)
{
    return static_cast<PopupMediaList *>(list->data)->size();
}

QmlPopupMedia *QmlPopupMedia::listAt(QQmlListProperty<QmlPopupMedia> *list, int index)
{
    const auto *items = static_cast<PopupMediaList *>(list->data);
    // In a list of three, index 3 gives null, and so does a valid index whose entry is a null
    // pointer.
    if (index < 0 || index >= items->size() || !items->at(index))
        return nullptr;
    return javaScriptOwned<QmlPopupMedia>(items->at(index));
}

void QmlPopupMedia::listAppend(QQmlListProperty<QmlPopupMedia> *list, QmlPopupMedia *item)
{
    static_cast<PopupMediaList *>(list->data)->append(item->rtPopupMediaImplSP());
}

void QmlPopupMedia::listClear(QQmlListProperty<QmlPopupMedia> *list)
{
    static_cast<PopupMediaList *>(list->data)->clear();
}
