#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QDateTime>
#include <QMetaType>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class SpatialReferenceImpl;

// A described piece of content. Its data lives at the data URL: fetchData copies it (a "file:" URL) or
// downloads it (http, https) into a temporary file beside the target, which replaces the target only when
// everything arrived; a failed fetch leaves an existing target untouched. Both operations end later,
// through the core's scheduler, with an error through errorOccurred before a failed completion.
class ItemImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ItemImpl();
    ~ItemImpl() override;

    virtual Qelvo::TerrikRuntime::ItemType itemType() const;

    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QString itemId() const { return m_itemId; }
    virtual void setItemId(const QString &itemId);
    QString snippet() const { return m_snippet; }
    void setSnippet(const QString &snippet) { m_snippet = snippet; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString accessInformation() const { return m_accessInformation; }
    void setAccessInformation(const QString &accessInformation) { m_accessInformation = accessInformation; }
    QString termsOfUse() const { return m_termsOfUse; }
    void setTermsOfUse(const QString &termsOfUse) { m_termsOfUse = termsOfUse; }
    QStringList tags() const { return m_tags; }
    void setTags(const QStringList &tags) { m_tags = tags; }
    std::shared_ptr<EnvelopeImpl> extent() const { return m_extent; }
    void setExtent(const std::shared_ptr<EnvelopeImpl> &extent) { m_extent = extent; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    {
        m_spatialReference = spatialReference;
    }
    QDateTime created() const { return m_created; }
    void setCreated(const QDateTime &created) { m_created = created; }
    QDateTime modified() const { return m_modified; }
    void setModified(const QDateTime &modified) { m_modified = modified; }
    QUrl thumbnailUrl() const { return m_thumbnailUrl; }
    void setThumbnailUrl(const QUrl &thumbnailUrl);

    QUrl dataUrl() const { return m_dataUrl; }
    void setDataUrl(const QUrl &dataUrl) { m_dataUrl = dataUrl; }

    virtual void fetchData(const QString &localPath);
    // An item of no portal has nowhere to write them: always fails, saying so (portal items write).
    virtual void updateItemProperties();

signals:
    void thumbnailUrlChanged();
    void fetchDataCompleted(bool success);
    void updateItemPropertiesCompleted(bool success, const QString &message);

private:
    void endFetch(const std::shared_ptr<ErrorImpl> &error);
    void download(const QString &localPath);

    QString m_description;
    QString m_itemId;
    QString m_snippet;
    QString m_title;
    QString m_accessInformation;
    QString m_termsOfUse;
    QStringList m_tags;
    std::shared_ptr<EnvelopeImpl> m_extent;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    QDateTime m_created;
    QDateTime m_modified;
    QUrl m_thumbnailUrl;
    QUrl m_dataUrl;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ItemImpl>)
