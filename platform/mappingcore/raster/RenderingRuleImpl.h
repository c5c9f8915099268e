#pragma once

#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class RenderingRuleInfoImpl;

// An image service's processing chain: its JSON text or one of the service's rendering rule descriptions.
// This core keeps both as given; only image service rasters use them.
class RenderingRuleImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RenderingRuleImpl();
    ~RenderingRuleImpl() override;

    QString renderingRuleJson() const { return m_json; }
    void setRenderingRuleJson(const QString &json) { m_json = json; }
    std::shared_ptr<RenderingRuleInfoImpl> renderingRuleInfo() const { return m_info; }
    void setRenderingRuleInfo(const std::shared_ptr<RenderingRuleInfoImpl> &info) { m_info = info; }

private:
    QString m_json;
    std::shared_ptr<RenderingRuleInfoImpl> m_info;
};

} // namespace QGVImpl
