#pragma once

#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

// How a popup shows an element. The core keeps only the object so far.
class PopupDefinitionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PopupDefinitionImpl();
    ~PopupDefinitionImpl() override;
};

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
