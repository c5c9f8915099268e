#pragma once

#include "AttachmentImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// The attachments of one Terrik feature, as its last fetch of the list found them.
class AttachmentListImpl : public ObjectImpl, public List<AttachmentImpl>
{
    Q_OBJECT

public:
    AttachmentListImpl();
    ~AttachmentListImpl() override;

    // Replaces the whole list with the fetched one, as the core's own change.
    void replaceAll(const QList<std::shared_ptr<AttachmentImpl>> &attachments);

signals:
    void attachmentAdded(int index);
    void attachmentRemoved(int index);

protected:
    void elementAdded(int index) override { emit attachmentAdded(index); }
    void elementRemoved(int index) override { emit attachmentRemoved(index); }
};

} // namespace QGVImpl
