#pragma once

#include "QmlFeature.h"
#include "QmlLoadable.h"

#include <QPointer>

namespace QGVImpl {
class TerrikFeatureImpl;
} // namespace QGVImpl

class QmlAttachmentListModel;
class QmlError;
class QmlRelationshipInfo;

// A feature of a service or geodatabase table ("TerrikFeature"): it loads its missing fields on demand,
// and has attachments and relations. Every hand-out makes a new wrapper; each has its own attachment model.
class QmlTerrikFeature : public QmlFeature, public QmlLoadable
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    // A new error at every read; null without a load error.
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(bool canEditAttachments READ canEditAttachments NOTIFY canEditAttachmentsChanged)
    Q_PROPERTY(bool canUpdateGeometry READ canUpdateGeometry NOTIFY canUpdateGeometryChanged)
    // Made at the first read, which starts fetching the attachments; the same model while it lives.
    Q_PROPERTY(QmlAttachmentListModel *attachments READ attachments NOTIFY attachmentsChanged)

public:
    QmlTerrikFeature(const std::shared_ptr<QGVImpl::TerrikFeatureImpl> &feature, QObject *parent);
    ~QmlTerrikFeature() override;

    QGVImpl::TerrikFeatureImpl *rtTerrikFeatureImpl() const;
    std::shared_ptr<QGVImpl::TerrikFeatureImpl> rtTerrikFeatureImplSP() const;

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    QmlError *loadError() const;
    bool canEditAttachments() const;
    bool canUpdateGeometry() const;
    QmlAttachmentListModel *attachments();

    Q_REVISION(1) Q_INVOKABLE bool refreshObjectId();
    Q_REVISION(1) Q_INVOKABLE void relateFeature(QmlTerrikFeature *feature);
    Q_REVISION(1)
    Q_INVOKABLE void relateFeatureWithRelationshipInfo(
        QmlTerrikFeature *feature, QmlRelationshipInfo *relationshipInfo);
    Q_REVISION(1) Q_INVOKABLE void unrelateFeature(QmlTerrikFeature *feature);

signals:
    void loadErrorChanged();
    void loadStatusChanged();
    void canEditAttachmentsChanged();
    void canUpdateGeometryChanged();
    void attachmentsChanged();

private:
    QPointer<QmlAttachmentListModel> m_attachments;
};
