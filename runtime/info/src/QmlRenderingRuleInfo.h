#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class RenderingRuleInfoImpl;
} // namespace QGVImpl

// One server-side rendering rule of an image service ("RenderingRuleInfo"); only its name is writable.
class QmlRenderingRuleInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::RenderingRuleInfoImpl>>;

    Q_INVOKABLE explicit QmlRenderingRuleInfo(QObject *parent = nullptr);
    QmlRenderingRuleInfo(const std::shared_ptr<QGVImpl::RenderingRuleInfoImpl> &info, QObject *parent);
    ~QmlRenderingRuleInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::RenderingRuleInfoImpl *rtRenderingRuleInfoImpl() const { return m_info.get(); }
    std::shared_ptr<QGVImpl::RenderingRuleInfoImpl> rtRenderingRuleInfoImplSP() const { return m_info; }

    QString description() const;
    QString help() const;
    QString name() const;
    void setName(const QString &name);

    // List functions over an ImplList: at gives a new script-owned wrapper, null out of range or for an
    // empty entry; append takes a non-null item.
    static int listCount(QQmlListProperty<QmlRenderingRuleInfo> *list);
    static QmlRenderingRuleInfo *listAt(QQmlListProperty<QmlRenderingRuleInfo> *list, int index);
    static void listAppend(QQmlListProperty<QmlRenderingRuleInfo> *list, QmlRenderingRuleInfo *info);
    static void listClear(QQmlListProperty<QmlRenderingRuleInfo> *list);

signals:
    void nameChanged();

private:
    std::shared_ptr<QGVImpl::RenderingRuleInfoImpl> m_info;
};
