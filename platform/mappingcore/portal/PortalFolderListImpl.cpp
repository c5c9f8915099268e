/*
 * Defines the empty constructor and destructor of the folder list.
 */
#include "PortalFolderListImpl.h"

namespace QGVImpl {

PortalFolderListImpl::PortalFolderListImpl() = default;

PortalFolderListImpl::~PortalFolderListImpl() = default;

} // namespace QGVImpl
