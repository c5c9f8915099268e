/*
 * Switches labelling and signals real changes only, after the field is written, so a slot reads
 * the new value.
 */
#include "ViewLabelPropertiesImpl.h"

namespace QGVImpl {

ViewLabelPropertiesImpl::ViewLabelPropertiesImpl() = default;

ViewLabelPropertiesImpl::~ViewLabelPropertiesImpl() = default;

void ViewLabelPropertiesImpl::setLabelingEnabled(bool enabled)
{
    if (enabled == m_labelingEnabled)
        return;
    m_labelingEnabled = enabled;
    emit labelingEnabledChanged();
}

} // namespace QGVImpl
