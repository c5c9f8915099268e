#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class ObjectImpl;
class RenderingRuleImpl;
} // namespace QGVImpl

class QmlRenderingRuleInfo;

// An image service's processing chain ("RenderingRule", from 100.1): JSON text or a rendering rule
// description of the service. Not one-to-one.
class QmlRenderingRule : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString renderingRuleJson READ renderingRuleJson WRITE setRenderingRuleJson NOTIFY
            renderingRuleJsonChanged)
    // A new wrapper on every read; null for none.
    Q_PROPERTY(QmlRenderingRuleInfo *renderingRuleInfo READ renderingRuleInfo WRITE setRenderingRuleInfo
            NOTIFY renderingRuleInfoChanged)

public:
    explicit QmlRenderingRule(QObject *parent = nullptr);
    QmlRenderingRule(const std::shared_ptr<QGVImpl::RenderingRuleImpl> &impl, QObject *parent);
    ~QmlRenderingRule() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::RenderingRuleImpl> rtRenderingRuleImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::RenderingRuleImpl> rtRenderingRuleImplSP() { return m_impl; }

    QString renderingRuleJson() const;
    void setRenderingRuleJson(const QString &json);
    QmlRenderingRuleInfo *renderingRuleInfo() const;
    void setRenderingRuleInfo(QmlRenderingRuleInfo *info);

signals:
    void renderingRuleJsonChanged();
    void renderingRuleInfoChanged();

private:
    std::shared_ptr<QGVImpl::RenderingRuleImpl> m_impl;
};
