#include "QmlAttachmentListModel.h"

#include "FeatureTableImpl.h"
#include "QmlAttachment.h"
#include "QmlJavaScriptOwned.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"

QmlAttachmentListModel::QmlAttachmentListModel(
    const std::shared_ptr<QGVImpl::TerrikFeatureImpl> &feature, QObject *parent)
    : QmlCoreListModel(feature ? feature->attachmentList() : nullptr,
        &QGVImpl::AttachmentListImpl::attachmentAdded, &QGVImpl::AttachmentListImpl::attachmentRemoved,
        parent)
    , m_feature(feature)
{
    addRole(AttachmentUrlRole, "attachmentUrl");
    addRole(ContentTypeRole, "contentType");
    addRole(NameRole, "name");
    addRole(SizeRole, "size");
    addRole(AttachmentIdRole, "attachmentId");
    if (!m_feature)
        return;
    const auto table = m_feature->featureTable();
    m_serviceTable = table
        && table->featureTableType()
            == Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeServiceFeatureTable;
    connect(m_feature.get(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlListModel::setError);
    m_feature->fetchAttachments();
}

QmlAttachmentListModel::~QmlAttachmentListModel() = default;

QmlAttachment *QmlAttachmentListModel::get(int index) const
{
    return javaScriptOwned<QmlAttachment>(elementAt(index));
}

QObject *QmlAttachmentListModel::element(int row) const
{
    return get(row);
}

QObject *QmlAttachmentListModel::wrapperForRow(int row, bool &created) const
{
    const auto attachment = elementAt(row);
    created = attachment != nullptr;
    return attachment ? new QmlAttachment(attachment, nullptr) : nullptr;
}

QVariant QmlAttachmentListModel::roleValue(QObject *wrapper, int role) const
{
    auto *attachment = qobject_cast<QmlAttachment *>(wrapper);
    if (!attachment)
        return QVariant();
    switch (role) {
    case AttachmentUrlRole:
        return attachment->rtAttachmentImplSP()->attachmentUrl();
    case ContentTypeRole:
        return attachment->contentType();
    case NameRole:
        return attachment->name();
    case SizeRole:
        return attachment->size();
    case AttachmentIdRole:
        return attachment->attachmentId();
    default:
        return QVariant();
    }
}
