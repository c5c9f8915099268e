#pragma once

#include "ObjectImpl.h"

namespace QGVImpl {

// Whether a map view draws labels and animates their changes; both true at start. The view draws again when
// labelling is switched; this core does not animate labels.
class ViewLabelPropertiesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ViewLabelPropertiesImpl();
    ~ViewLabelPropertiesImpl() override;

    bool isAnimationEnabled() const { return m_animationEnabled; }
    void setAnimationEnabled(bool enabled) { m_animationEnabled = enabled; }
    bool isLabelingEnabled() const { return m_labelingEnabled; }
    void setLabelingEnabled(bool enabled);

signals:
    void labelingEnabledChanged();

private:
    bool m_animationEnabled = true;
    bool m_labelingEnabled = true;
};

} // namespace QGVImpl
