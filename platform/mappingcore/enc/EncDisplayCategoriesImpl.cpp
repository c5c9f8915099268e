/*
 * Construction adds nothing to the defaults that the Values initialisers give.
 */
#include "EncDisplayCategoriesImpl.h"

namespace QGVImpl {

EncDisplayCategoriesImpl::EncDisplayCategoriesImpl() = default;

EncDisplayCategoriesImpl::~EncDisplayCategoriesImpl() = default;

} // namespace QGVImpl
