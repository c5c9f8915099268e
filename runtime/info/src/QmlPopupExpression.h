#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class PopupExpressionImpl;
} // namespace QGVImpl

// A script whose result a popup shows as the field "expression:<name>" ("PopupExpression", made
// only by a definition's expressions list). Every value lives in the
// implementation object; two wrappers over one object always agree.
class QmlPopupExpression : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString expression READ expression WRITE setExpression NOTIFY expressionChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QmlEnums::PopupExpressionReturnType returnType READ returnType WRITE setReturnType NOTIFY
            returnTypeChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    QmlPopupExpression(const std::shared_ptr<QGVImpl::PopupExpressionImpl> &impl, QObject *parent);
    ~QmlPopupExpression() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PopupExpressionImpl *rtPopupExpressionImpl() { return m_impl.get(); }
    const QGVImpl::PopupExpressionImpl *rtPopupExpressionImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PopupExpressionImpl> rtPopupExpressionImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PopupExpressionImpl> rtPopupExpressionImplSP() const { return m_impl; }

    QString expression() const;
    void setExpression(const QString &expression);
    QString name() const;
    void setName(const QString &name);
    QmlEnums::PopupExpressionReturnType returnType() const;
    void setReturnType(QmlEnums::PopupExpressionReturnType returnType);
    QString title() const;
    void setTitle(const QString &title);

    // A script list over a QList of the implementation objects.
    static int listCount(QQmlListProperty<QmlPopupExpression> *list);
    static QmlPopupExpression *listAt(QQmlListProperty<QmlPopupExpression> *list, int index);
    static void listAppend(QQmlListProperty<QmlPopupExpression> *list, QmlPopupExpression *item);
    static void listClear(QQmlListProperty<QmlPopupExpression> *list);

signals:
    void expressionChanged();
    void nameChanged();
    void returnTypeChanged();
    void titleChanged();

private:
    std::shared_ptr<QGVImpl::PopupExpressionImpl> m_impl;
};
