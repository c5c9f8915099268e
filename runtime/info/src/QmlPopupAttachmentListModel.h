#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

#include <memory>

namespace QGVImpl {
class PopupAttachmentImpl;
} // namespace QGVImpl

class QmlPopupAttachment;
class QmlPopupAttachmentManager;

// The attachments of a popup attachment manager as rows ("PopupAttachmentListModel"). Made by the manager,
// it starts the manager's fetch and shows the list again whenever the manager's attachments change or an
// apply ends. With applyFilter it leaves out what the edit deleted. Roles: name, contentType, size,
// popupType, editState, attachmentUrl, local.
class QmlPopupAttachmentListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool applyFilter READ applyFilter WRITE setApplyFilter NOTIFY applyFilterChanged)

public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        ContentTypeRole,
        SizeRole,
        PopupTypeRole,
        EditStateRole,
        AttachmentUrlRole,
        LocalRole
    };

    QmlPopupAttachmentListModel(QmlPopupAttachmentManager *manager, QObject *parent);
    ~QmlPopupAttachmentListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_rows.size(); }
    bool applyFilter() const { return m_applyFilter; }
    void setApplyFilter(bool applyFilter);
    // A new script-owned attachment over the row's; null out of range.
    Q_INVOKABLE QmlPopupAttachment *get(int index) const;

signals:
    void countChanged();
    void applyFilterChanged();

private:
    void reload();

    QPointer<QmlPopupAttachmentManager> m_manager;
    QList<std::shared_ptr<QGVImpl::PopupAttachmentImpl>> m_rows;
    bool m_applyFilter = false;
};
