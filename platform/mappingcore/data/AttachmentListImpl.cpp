/*
 * Swaps a feature's attachments for newly fetched ones, through the core's list changes.
 */
#include "AttachmentListImpl.h"

namespace QGVImpl {

AttachmentListImpl::AttachmentListImpl() = default;

AttachmentListImpl::~AttachmentListImpl() = default;

void AttachmentListImpl::replaceAll(const QList<std::shared_ptr<AttachmentImpl>> &attachments)
{
    // Removing from the end leaves the remaining indexes unchanged.
    while (size() > 0)
        coreRemoveAt(size() - 1);
    for (const auto &attachment : attachments)
        coreInsert(size(), attachment);
}

} // namespace QGVImpl
