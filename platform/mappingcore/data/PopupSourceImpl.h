#pragma once

#include <memory>

namespace QGVImpl {

class PopupDefinitionImpl;

// What tables and layers share for popups: a flag and a definition.
class PopupSourceImpl
{
public:
    virtual ~PopupSourceImpl();
    bool popupEnabled() const { return m_popupEnabled; }
    void setPopupEnabled(bool enabled) { m_popupEnabled = enabled; }
    std::shared_ptr<PopupDefinitionImpl> popupDefinition() const { return m_popupDefinition; }
    void setPopupDefinition(const std::shared_ptr<PopupDefinitionImpl> &definition)
    {
        m_popupDefinition = definition;
    }

private:
    bool m_popupEnabled = true;
    std::shared_ptr<PopupDefinitionImpl> m_popupDefinition;
};

} // namespace QGVImpl
