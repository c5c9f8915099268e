/*
 * Exposes a core rendering rule to QML as JSON text or as a rule description, with each part read
 * from and written to the shared core object.
 */
#include "QmlRenderingRule.h"

#include "QmlJavaScriptOwned.h"
#include "QmlRenderingRuleInfo.h"
#include "RenderingRuleImpl.h"
#include "RenderingRuleInfoImpl.h"

QmlRenderingRule::QmlRenderingRule(QObject *parent)
    : QmlRenderingRule(std::make_shared<QGVImpl::RenderingRuleImpl>(), parent)
{ }

QmlRenderingRule::QmlRenderingRule(const std::shared_ptr<QGVImpl::RenderingRuleImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlRenderingRule::~QmlRenderingRule() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRenderingRule::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlRenderingRule::renderingRuleJson() const
{
    return m_impl ? m_impl->renderingRuleJson() : QString();
}

void QmlRenderingRule::setRenderingRuleJson(const QString &json)
{
    // The texts are compared as they stand, so the same JSON with different spacing counts as a
    // change.
    if (!m_impl || m_impl->renderingRuleJson() == json)
        return;
    m_impl->setRenderingRuleJson(json);
    emit renderingRuleJsonChanged();
}

QmlRenderingRuleInfo *QmlRenderingRule::renderingRuleInfo() const
{
    // Checked before wrapping, so that QML gets a plain null to test instead of a wrapper around
    // nothing.
    if (!m_impl || !m_impl->renderingRuleInfo())
        return nullptr;
    return javaScriptOwned(new QmlRenderingRuleInfo(m_impl->renderingRuleInfo(), nullptr));
}

void QmlRenderingRule::setRenderingRuleInfo(QmlRenderingRuleInfo *info)
{
    // A null description is passed on as a null core object.
    if (m_impl)
        m_impl->setRenderingRuleInfo(info ? info->rtRenderingRuleInfoImplSP() : nullptr);
    emit renderingRuleInfoChanged();
}
