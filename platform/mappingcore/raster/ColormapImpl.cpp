/*
 * Keeps the list of colours as given and hands it out under shared ownership through create.
 */
#include "ColormapImpl.h"

namespace QGVImpl {

ColormapImpl::ColormapImpl(const QList<QColor> &colors)
    : m_colors(colors)
{ }

ColormapImpl::~ColormapImpl() = default;

std::shared_ptr<ColormapImpl> ColormapImpl::create(const QList<QColor> &colors)
{
    return std::make_shared<ColormapImpl>(colors);
}

} // namespace QGVImpl
