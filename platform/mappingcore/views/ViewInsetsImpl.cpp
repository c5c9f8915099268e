/*
 * Stores a margin through a reference to its field, so the four setters share one clean-up and
 * change check.
 */
#include "ViewInsetsImpl.h"

#include <cmath>

namespace QGVImpl {

ViewInsetsImpl::ViewInsetsImpl() = default;

ViewInsetsImpl::~ViewInsetsImpl() = default;

void ViewInsetsImpl::set(double &field, double value)
{
    const double inset = std::isfinite(value) && value > 0 ? value : 0.0;
    if (inset == field)
        return;
    field = inset;
    emit viewInsetsChanged();
}

} // namespace QGVImpl
