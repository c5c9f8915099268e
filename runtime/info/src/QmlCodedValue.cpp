/*
 * Wraps one coded value for QML and serves lists of such wrappers, reading straight from the
 * shared implementation object and giving empty results when it is null.
 */
#include "QmlCodedValue.h"

#include "CodedValueImpl.h"
#include "QmlJavaScriptOwned.h"

QmlCodedValue::QmlCodedValue(const std::shared_ptr<QGVImpl::CodedValueImpl> &codedValue, QObject *parent)
    : QmlObject(parent)
    , m_codedValue(codedValue)
{
    connectSignals();
}

QmlCodedValue::~QmlCodedValue() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlCodedValue::rtObjectImplSP() const
{
    return m_codedValue;
}

QVariant QmlCodedValue::code() const
{
    return m_codedValue ? m_codedValue->code() : QVariant();
}

QString QmlCodedValue::name() const
{
    return m_codedValue ? m_codedValue->name() : QString();
}

int QmlCodedValue::listCount(QQmlListProperty<QmlCodedValue> *list)
{
    // list->data must point to an ImplList; the cast cannot check it.
    const auto *impls = static_cast<const ImplList *>(list->data);
    return impls ? impls->size() : 0;
}

QmlCodedValue *QmlCodedValue::listAt(QQmlListProperty<QmlCodedValue> *list, int index)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    // Valid indices run from 0 to size - 1: with three values, index 2 gives a wrapper and index 3
    // gives null.
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlCodedValue>(impls->at(index));
}
