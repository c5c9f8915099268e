#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class PortalResultImpl;
} // namespace QGVImpl

// The outcome for one item of an operation on several items ("PortalResult").
class QmlPortalResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString itemId READ itemId CONSTANT)
    Q_PROPERTY(bool success READ success CONSTANT)
    // A new script-owned error on every read; null without one.
    Q_PROPERTY(QmlError *error READ resultError CONSTANT)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::PortalResultImpl>>;

    QmlPortalResult(const std::shared_ptr<QGVImpl::PortalResultImpl> &impl, QObject *parent);
    ~QmlPortalResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::PortalResultImpl *rtPortalResultImpl() const { return m_impl.get(); }
    virtual QGVImpl::PortalResultImpl *rtPortalResultImpl() { return m_impl.get(); }
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();

    QString itemId() const;
    bool success() const;
    QmlError *resultError() const;

    // A script list over a list of core results.
    static int listCount(QQmlListProperty<QmlPortalResult> *list);
    // A new script-owned wrapper on every call; null outside the list or for a null element.
    static QmlPortalResult *listAt(QQmlListProperty<QmlPortalResult> *list, int index);
    static void listAppend(QQmlListProperty<QmlPortalResult> *list, QmlPortalResult *result);
    static void listClear(QQmlListProperty<QmlPortalResult> *list);

private:
    std::shared_ptr<QGVImpl::PortalResultImpl> m_impl;
};
