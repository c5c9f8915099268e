/*
 * Holds what a caller chooses before a map is taken offline: an item description with its
 * thumbnail, and the generation settings, which refer to that description by shared pointer. The
 * text setters and the generation setters store their value without a range check or a signal. The
 * thumbnail differs: its setters skip equal values and announce changes, and setting its path also
 * reads the file. Because the description is shared, a later change to it shows through the
 * parameters as well.
 */
#pragma once

#include "ObjectImpl.h"

#include <QImage>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <limits>
#include <memory>

namespace QGVImpl {

class GeometryImpl;

// The portal-item description of an offline map. The thumbnail is read from thumbnailPath, a local image
// file (or set as an image); larger files than maxThumbnailBytes and unreadable ones leave no thumbnail.
class OfflineMapItemInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // 8388608 bytes of file size; a file of exactly that size is still read. The decoded picture
    // has a limit of its own, 4096 pixels a side, checked in setThumbnailPath().
    static constexpr qint64 maxThumbnailBytes = 8 * 1024 * 1024;

    OfflineMapItemInfoImpl();
    ~OfflineMapItemInfoImpl() override;

    QString accessInformation() const { return m_accessInformation; }
    void setAccessInformation(const QString &text) { m_accessInformation = text; }
    QString description() const { return m_description; }
    void setDescription(const QString &text) { m_description = text; }
    QString snippet() const { return m_snippet; }
    void setSnippet(const QString &text) { m_snippet = text; }
    QStringList tags() const { return m_tags; }
    void setTags(const QStringList &tags) { m_tags = tags; }
    QString title() const { return m_title; }
    void setTitle(const QString &text) { m_title = text; }
    QString termsOfUse() const { return m_termsOfUse; }
    void setTermsOfUse(const QString &text) { m_termsOfUse = text; }

    QUrl thumbnailPath() const { return m_thumbnailPath; }
    // Reads the thumbnail from the path; thumbnailPathChanged, then thumbnailBytesChanged when it differs.
    void setThumbnailPath(const QUrl &path);
    QImage thumbnail() const { return m_thumbnail; }
    // Replaces the image but leaves thumbnailPath as it was. Setting that same path again then
    // returns early and does not reload the file.
    void setThumbnail(const QImage &image);

signals:
    void thumbnailPathChanged();
    void thumbnailBytesChanged();

private:
    QString m_accessInformation;
    QString m_description;
    QString m_snippet;
    QStringList m_tags;
    QString m_title;
    QString m_termsOfUse;
    QUrl m_thumbnailPath;
    // A new path that yields no picture stores a null image here, so a failed read also clears the
    // thumbnail set before it.
    QImage m_thumbnail;
};

// The settings of taking a map offline on demand. Scales follow the map's convention: 0 is no limit.
class GenerateOfflineMapParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GenerateOfflineMapParametersImpl();
    ~GenerateOfflineMapParametersImpl() override;

    std::shared_ptr<GeometryImpl> areaOfInterest() const { return m_areaOfInterest; }
    void setAreaOfInterest(const std::shared_ptr<GeometryImpl> &area) { m_areaOfInterest = area; }
    int attachmentSyncDirection() const { return m_attachmentSyncDirection; }
    void setAttachmentSyncDirection(int direction) { m_attachmentSyncDirection = direction; }
    bool isIncludeBasemap() const { return m_includeBasemap; }
    void setIncludeBasemap(bool include) { m_includeBasemap = include; }
    bool isDefinitionExpressionFilterEnabled() const { return m_definitionExpressionFilter; }
    void setDefinitionExpressionFilterEnabled(bool enabled) { m_definitionExpressionFilter = enabled; }
    bool isContinueOnErrors() const { return m_continueOnErrors; }
    void setContinueOnErrors(bool continueOnErrors) { m_continueOnErrors = continueOnErrors; }
    std::shared_ptr<OfflineMapItemInfoImpl> itemInfo() const { return m_itemInfo; }
    void setItemInfo(const std::shared_ptr<OfflineMapItemInfoImpl> &info) { m_itemInfo = info; }
    double minScale() const { return m_minScale; }
    void setMinScale(double scale) { m_minScale = scale; }
    double maxScale() const { return m_maxScale; }
    void setMaxScale(double scale) { m_maxScale = scale; }
    int returnLayerAttachmentOption() const { return m_returnLayerAttachmentOption; }
    void setReturnLayerAttachmentOption(int option) { m_returnLayerAttachmentOption = option; }
    bool isReturnSchemaOnlyForEditableLayers() const { return m_returnSchemaOnly; }
    void setReturnSchemaOnlyForEditableLayers(bool schemaOnly) { m_returnSchemaOnly = schemaOnly; }
    int destinationTableRowFilter() const { return m_destinationTableRowFilter; }
    void setDestinationTableRowFilter(int filter) { m_destinationTableRowFilter = filter; }

private:
    // Null until set; omtGeodatabaseDefaults() then passes on a null extent and sets no output
    // spatial reference.
    std::shared_ptr<GeometryImpl> m_areaOfInterest;
    // Handed on unchanged to the geodatabase parameters by omtGeodatabaseDefaults().
    int m_attachmentSyncDirection = 0;
    bool m_includeBasemap = true;
    bool m_definitionExpressionFilter = true;
    bool m_continueOnErrors = false;
    // Null until a caller sets one, so readers must check it before use.
    std::shared_ptr<OfflineMapItemInfoImpl> m_itemInfo;
    double m_minScale = 0.0;
    double m_maxScale = 0.0;
    // 0 takes no attachments, 1 those of all layers, 2 those of read-only layers and 3 those of
    // editable layers; omtGeodatabaseDefaults() treats other values like 0.
    int m_returnLayerAttachmentOption = 1;
    bool m_returnSchemaOnly = false;
    int m_destinationTableRowFilter = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::OfflineMapItemInfoImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GenerateOfflineMapParametersImpl>)
