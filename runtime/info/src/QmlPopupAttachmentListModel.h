#pragma once

#include "QmlEnums.h"
#include "QmlListModel.h"

#include <QJSValue>
#include <QPointer>

#include <vector>

class QmlPopupAttachment;
class QmlPopupAttachmentManager;

// The attachments of a popup attachment manager as rows ("PopupAttachmentListModel"). Made by the manager,
// it starts the manager's fetch and rebuilds all rows whenever the manager's attachments change or an apply
// ends. Each row keeps one attachment wrapper; reading a row loads its attachment, and reading its
// thumbnail or full image URL fetches the image, when the matching auto switch is on.
class QmlPopupAttachmentListModel : public QmlListModel
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::AspectRatioMode thumbnailAspectRatioMode READ thumbnailAspectRatioMode WRITE
            setThumbnailAspectRatioMode NOTIFY thumbnailAspectRatioModeChanged)
    Q_PROPERTY(int thumbnailWidth READ thumbnailWidth WRITE setThumbnailWidth NOTIFY thumbnailWidthChanged)
    Q_PROPERTY(
        int thumbnailHeight READ thumbnailHeight WRITE setThumbnailHeight NOTIFY thumbnailHeightChanged)
    Q_PROPERTY(bool autoLoad READ autoLoad WRITE setAutoLoad NOTIFY autoLoadChanged)
    Q_PROPERTY(bool autoFetchThumbnails READ autoFetchThumbnails WRITE setAutoFetchThumbnails NOTIFY
            autoFetchThumbnailsChanged)
    Q_PROPERTY(bool autoFetchFullImages READ autoFetchFullImages WRITE setAutoFetchFullImages NOTIFY
            autoFetchFullImagesChanged)
    Q_PROPERTY(bool applyFilter READ applyFilter WRITE setApplyFilter NOTIFY applyFilterChanged)

public:
    enum Roles {
        NameRole = Qt::DisplayRole,
        ContentTypeRole = Qt::UserRole + 1,
        SizeRole,
        LocalRole,
        AttachmentUrlRole,
        PopupTypeRole,
        EditStateRole,
        ThumbnailUrlRole,
        FullImageUrlRole,
    };

    QmlPopupAttachmentListModel(QmlPopupAttachmentManager *manager, QObject *parent);
    ~QmlPopupAttachmentListModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    QmlEnums::AspectRatioMode thumbnailAspectRatioMode() const { return m_thumbnailAspectRatioMode; }
    void setThumbnailAspectRatioMode(QmlEnums::AspectRatioMode mode);
    int thumbnailWidth() const { return m_thumbnailWidth; }
    void setThumbnailWidth(int width);
    int thumbnailHeight() const { return m_thumbnailHeight; }
    void setThumbnailHeight(int height);
    bool autoLoad() const { return m_autoLoad; }
    void setAutoLoad(bool autoLoad);
    bool autoFetchThumbnails() const { return m_autoFetchThumbnails; }
    void setAutoFetchThumbnails(bool autoFetch);
    bool autoFetchFullImages() const { return m_autoFetchFullImages; }
    void setAutoFetchFullImages(bool autoFetch);
    bool applyFilter() const { return m_applyFilter; }
    // Rebuilds the rows from the other list of the manager.
    void setApplyFilter(bool applyFilter);

    // A new script-owned attachment over the manager's element at index, apart from the row's own wrapper;
    // null out of range.
    Q_INVOKABLE QmlPopupAttachment *get(int index) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void thumbnailWidthChanged();
    void thumbnailHeightChanged();
    void thumbnailAspectRatioModeChanged();
    void autoLoadChanged();
    void autoFetchThumbnailsChanged();
    void autoFetchFullImagesChanged();
    void applyFilterChanged();

protected:
    bool hasList() const override { return true; }
    int rows() const override { return static_cast<int>(m_rows.size()); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *, int) const override { return QVariant(); }
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
    void removeElements(int, int) override { }

private:
    void fill();
    void reset();
    void followRow(QmlPopupAttachment *attachment, const QModelIndex &index) const;

    QmlEnums::AspectRatioMode m_thumbnailAspectRatioMode
        = QmlEnums::AspectRatioMode::AspectRatioModeKeepAspectRatio;
    int m_thumbnailWidth = 64;
    int m_thumbnailHeight = 64;
    bool m_autoLoad = true;
    bool m_autoFetchThumbnails = true;
    bool m_autoFetchFullImages = true;
    bool m_applyFilter = false;
    QPointer<QmlPopupAttachmentManager> m_manager;
    // Owned, one per row; rebuilt whole on every reset.
    std::vector<QmlPopupAttachment *> m_rows;
};
