#include "QmlPopupAttachmentListModel.h"

#include "PopupAttachmentImpl.h"
#include "PopupAttachmentManagerImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupAttachment.h"
#include "QmlPopupAttachmentManager.h"

QmlPopupAttachmentListModel::QmlPopupAttachmentListModel(QmlPopupAttachmentManager *manager, QObject *parent)
    : QAbstractListModel(parent)
    , m_manager(manager)
{
    if (!m_manager)
        return;
    connect(m_manager, &QmlPopupAttachmentManager::attachmentsChanged, this,
        &QmlPopupAttachmentListModel::reload);
    connect(m_manager, &QmlPopupAttachmentManager::applyChangesCompleted, this,
        &QmlPopupAttachmentListModel::reload);
    reload();
    m_manager->fetchAttachments();
}

QmlPopupAttachmentListModel::~QmlPopupAttachmentListModel() = default;

void QmlPopupAttachmentListModel::reload()
{
    const auto *impl = m_manager ? m_manager->rtPopupAttachmentManagerImpl() : nullptr;
    const int before = m_rows.size();
    beginResetModel();
    m_rows.clear();
    if (impl)
        m_rows = m_applyFilter ? impl->filterAttachments() : impl->attachments();
    endResetModel();
    if (before != m_rows.size())
        emit countChanged();
}

void QmlPopupAttachmentListModel::setApplyFilter(bool applyFilter)
{
    if (m_applyFilter == applyFilter)
        return;
    m_applyFilter = applyFilter;
    reload();
    emit applyFilterChanged();
}

int QmlPopupAttachmentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant QmlPopupAttachmentListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const auto &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row->name();
    case ContentTypeRole:
        return row->contentType();
    case SizeRole:
        return double(row->size());
    case PopupTypeRole:
        return row->popupType();
    case EditStateRole:
        return row->editState();
    case AttachmentUrlRole:
        return row->attachmentUrl();
    case LocalRole:
        return row->isLocal();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> QmlPopupAttachmentListModel::roleNames() const
{
    return { { NameRole, "name" }, { ContentTypeRole, "contentType" }, { SizeRole, "size" },
        { PopupTypeRole, "popupType" }, { EditStateRole, "editState" },
        { AttachmentUrlRole, "attachmentUrl" }, { LocalRole, "local" } };
}

QmlPopupAttachment *QmlPopupAttachmentListModel::get(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return nullptr;
    return javaScriptOwned(new QmlPopupAttachment(m_rows.at(index), nullptr));
}
