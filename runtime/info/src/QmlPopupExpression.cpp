/*
 * Forwards the script-visible values of a popup expression to its implementation object and
 * supplies the callbacks for a QML list of expressions. Getters read through to that object and
 * setters write to it, emitting a signal on a real change. The list callbacks work on
 * implementation objects and wrap one only when it is read.
 */
#include "QmlPopupExpression.h"

#include "PopupFieldImpl.h"
#include "QmlJavaScriptOwned.h"

#include <QList>

using PopupExpressionList = QList<std::shared_ptr<QGVImpl::PopupExpressionImpl>>;

QmlPopupExpression::QmlPopupExpression(
    const std::shared_ptr<QGVImpl::PopupExpressionImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // By now m_impl is set and rtObjectImplSP resolves to this class; neither would hold inside
    // the QmlObject constructor.
    connectSignals();
}

QmlPopupExpression::~QmlPopupExpression() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupExpression::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPopupExpression::expression() const
{
    return m_impl->expression();
}

void QmlPopupExpression::setExpression(const QString &expression)
{
    // Stopping on an equal value keeps two properties bound to each other from notifying in
    // circles.
    if (m_impl->expression() == expression)
        return;
    m_impl->setExpression(expression);
    emit expressionChanged();
}

QString QmlPopupExpression::name() const
{
    return m_impl->name();
}

void QmlPopupExpression::setName(const QString &name)
{
    if (m_impl->name() == name)
        return;
    m_impl->setName(name);
    emit nameChanged();
}

QmlEnums::PopupExpressionReturnType QmlPopupExpression::returnType() const
{
    // The cast checks no range, so the QmlEnums values must match the integers the implementation
    // stores.
    return static_cast<QmlEnums::PopupExpressionReturnType>(m_impl->returnType());
}

void QmlPopupExpression::setReturnType(QmlEnums::PopupExpressionReturnType returnType)
{
    if (m_impl->returnType() == static_cast<int>(returnType))
        return;
    m_impl->setReturnType(static_cast<int>(returnType));
    emit returnTypeChanged();
}

QString QmlPopupExpression::title() const
{
    return m_impl->title();
}

void QmlPopupExpression::setTitle(const QString &title)
{
    if (m_impl->title() == title)
        return;
    m_impl->setTitle(title);
    emit titleChanged();
}

int QmlPopupExpression::listCount(QQmlListProperty<QmlPopupExpression> *list)
{
    return static_cast<PopupExpressionList *>(list->data)->size();
}

QmlPopupExpression *QmlPopupExpression::listAt(QQmlListProperty<QmlPopupExpression> *list, int index)
{
    const auto *items = static_cast<PopupExpressionList *>(list->data);
    // With three entries, indexes 0 to 2 are valid, while -1 and 3 give null, as does an empty
    // entry.
    if (index < 0 || index >= items->size() || !items->at(index))
        return nullptr;
    return javaScriptOwned<QmlPopupExpression>(items->at(index));
}

void QmlPopupExpression::listAppend(QQmlListProperty<QmlPopupExpression> *list, QmlPopupExpression *item)
{
    static_cast<PopupExpressionList *>(list->data)->append(item->rtPopupExpressionImplSP());
}

void QmlPopupExpression::listClear(QQmlListProperty<QmlPopupExpression> *list)
{
    // Only the list's references go; an expression held by a wrapper lives on.
    static_cast<PopupExpressionList *>(list->data)->clear();
}
