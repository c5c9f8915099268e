#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace QGVImpl {
class ItemImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlSpatialReference;

// A described piece of content ("TerrikItem"): its fields, extent and thumbnail, and two operations with a
// status each, fetching its data into a local file and writing changed properties back. Made only for
// existing core items, one wrapper per item.
class QmlTerrikItem : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::ItemType itemType READ itemType CONSTANT)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    // A new wrapper over the core's extent on every read; null when there is none.
    Q_PROPERTY(QmlEnvelope *extent READ extent WRITE setExtent NOTIFY extentChanged)
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QString snippet READ snippet WRITE setSnippet NOTIFY snippetChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString accessInformation READ accessInformation WRITE setAccessInformation NOTIFY
            accessInformationChanged)
    Q_PROPERTY(QString termsOfUse READ termsOfUse WRITE setTermsOfUse NOTIFY termsOfUseChanged REVISION 4)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged)
    Q_PROPERTY(QDateTime created READ created NOTIFY createdChanged)
    Q_PROPERTY(QDateTime modified READ modified NOTIFY modifiedChanged)
    // Empty and invalid URLs are ignored; any other one is applied and signalled, also the current one.
    Q_PROPERTY(QUrl thumbnailUrl READ thumbnailUrl WRITE setThumbnailUrl NOTIFY thumbnailUrlChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchDataStatus READ fetchDataStatus NOTIFY fetchDataStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus updateItemPropertiesStatus READ updateItemPropertiesStatus NOTIFY
            updateItemPropertiesStatusChanged)

public:
    QmlTerrikItem(const std::shared_ptr<QGVImpl::ItemImpl> &item, QObject *parent);
    ~QmlTerrikItem() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual void setItemId(const QString &itemId);
    virtual const QGVImpl::ItemImpl *rtTerrikItemImpl() const;
    virtual QGVImpl::ItemImpl *rtTerrikItemImpl();
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();

    std::shared_ptr<QGVImpl::ItemImpl> rtTerrikItemImplSP();
    std::shared_ptr<QGVImpl::ItemImpl> rtTerrikItemImplSP() const;

    // Wires the core item's thumbnail and completion signals, then its errors.
    void connectSignals();

    QmlEnums::ItemType itemType() const;
    QString description() const;
    void setDescription(const QString &description);
    QmlEnvelope *extent() const;
    void setExtent(QmlEnvelope *extent);
    QString itemId() const;
    QString snippet() const;
    void setSnippet(const QString &snippet);
    QString title() const;
    void setTitle(const QString &title);
    QString accessInformation() const;
    void setAccessInformation(const QString &accessInformation);
    QString termsOfUse() const;
    void setTermsOfUse(const QString &termsOfUse);
    QStringList tags() const;
    void setTags(const QStringList &tags);
    QmlSpatialReference *spatialReference() const;
    void setSpatialReference(QmlSpatialReference *spatialReference);
    QDateTime created() const;
    QDateTime modified() const;
    QUrl thumbnailUrl() const;
    void setThumbnailUrl(const QUrl &thumbnailUrl);
    QmlEnums::TaskStatus fetchDataStatus() const { return m_fetchDataStatus; }
    QmlEnums::TaskStatus updateItemPropertiesStatus() const { return m_updateItemPropertiesStatus; }

    // One at a time each: a call while the previous one runs is refused with an error.
    Q_INVOKABLE void fetchData(const QUrl &filePath);
    Q_INVOKABLE void updateItemProperties();

protected:
    // For a kind whose core item can be replaced (a portal item's JSON); the caller wires the new one.
    void replaceTerrikItemImpl(const std::shared_ptr<QGVImpl::ItemImpl> &item) { m_item = item; }

signals:
    void descriptionChanged();
    void extentChanged();
    void itemIdChanged();
    void snippetChanged();
    void titleChanged();
    void accessInformationChanged();
    Q_REVISION(4) void termsOfUseChanged();
    void tagsChanged();
    void spatialReferenceChanged();
    void createdChanged();
    void modifiedChanged();
    void thumbnailUrlChanged();
    void fetchDataStatusChanged();
    void updateItemPropertiesStatusChanged();

private:
    template<typename Value>
    void setField(const Value &value, Value (QGVImpl::ItemImpl::*get)() const,
        void (QGVImpl::ItemImpl::*set)(const Value &), void (QmlTerrikItem::*changed)());
    void follow(QmlObject *value, const char *property, const std::function<void()> &reapply);

    std::shared_ptr<QGVImpl::ItemImpl> m_item;
    QmlEnums::TaskStatus m_fetchDataStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_updateItemPropertiesStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QList<QMetaObject::Connection> m_coreConnections;
};
