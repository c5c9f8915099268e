/*
 * Wraps a rendering rule for QML and supplies the callbacks that let a QQmlListProperty work on a
 * list of rules. Both constructors end with a non-null impl, so the getters need no check. The
 * callbacks find their ImplList in the property's data pointer; that list stores shared impls, and
 * wrappers come into being only on reading.
 */
#include "QmlRenderingRuleInfo.h"

#include "QmlJavaScriptOwned.h"
#include "RenderingRuleInfoImpl.h"

QmlRenderingRuleInfo::QmlRenderingRuleInfo(QObject *parent)
    : QmlRenderingRuleInfo(std::make_shared<QGVImpl::RenderingRuleInfoImpl>(), parent)
{ }

QmlRenderingRuleInfo::QmlRenderingRuleInfo(
    const std::shared_ptr<QGVImpl::RenderingRuleInfoImpl> &info, QObject *parent)
    : QmlObject(parent)
    , m_info(info ? info : std::make_shared<QGVImpl::RenderingRuleInfoImpl>())
{
    connectSignals();
}

QmlRenderingRuleInfo::~QmlRenderingRuleInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRenderingRuleInfo::rtObjectImplSP() const
{
    return m_info;
}

QString QmlRenderingRuleInfo::description() const
{
    return m_info->description();
}

QString QmlRenderingRuleInfo::help() const
{
    return m_info->help();
}

QString QmlRenderingRuleInfo::name() const
{
    return m_info->name();
}

void QmlRenderingRuleInfo::setName(const QString &name)
{
    // Stops a signal for an unchanged name, which also ends a two-way binding loop.
    if (m_info->name() == name)
        return;
    m_info->setName(name);
    // Emitted after the store so that handlers read the new name.
    emit nameChanged();
}

int QmlRenderingRuleInfo::listCount(QQmlListProperty<QmlRenderingRuleInfo> *list)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    return impls ? impls->size() : 0;
}

QmlRenderingRuleInfo *QmlRenderingRuleInfo::listAt(QQmlListProperty<QmlRenderingRuleInfo> *list, int index)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    // With 3 rules, index 2 is the last one accepted and 3 gives null; QList::at() must not be
    // called out of range.
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlRenderingRuleInfo>(impls->at(index));
}

void QmlRenderingRuleInfo::listAppend(
    QQmlListProperty<QmlRenderingRuleInfo> *list, QmlRenderingRuleInfo *info)
{
    auto *impls = static_cast<ImplList *>(list->data);
    // Stores the impl, not the wrapper: the entry can outlive info, and a later setName() on info
    // shows in the list.
    if (impls && info)
        impls->append(info->rtRenderingRuleInfoImplSP());
}

void QmlRenderingRuleInfo::listClear(QQmlListProperty<QmlRenderingRuleInfo> *list)
{
    if (auto *impls = static_cast<ImplList *>(list->data))
        impls->clear();
}
