/*
 * Adapts a loadable core feature to QML on top of QmlFeature, which holds the core pointer. The
 * methods fetch that pointer, narrow it to the derived type and act only when it is set, so a
 * wrapper without a feature answers with neutral values. Loading is started, cancelled or retried
 * on the core feature, and emitLoadablePropertiesChanged() announces the values that a load may
 * alter.
 */
#include "QmlTerrikFeature.h"

#include "ErrorImpl.h"
#include "QmlAttachmentListModel.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRelationshipInfo.h"
#include "TerrikFeatureImpl.h"

QmlTerrikFeature::QmlTerrikFeature(
    const std::shared_ptr<QGVImpl::TerrikFeatureImpl> &feature, QObject *parent)
    : QmlFeature(feature, parent)
{
    if (feature)
        QmlLoadableHelper::connectLoadableSignals(this, feature.get());
    QmlObject::connectSignals();
}

QmlTerrikFeature::~QmlTerrikFeature() = default;

QGVImpl::TerrikFeatureImpl *QmlTerrikFeature::rtTerrikFeatureImpl() const
{
    // The downcast holds because the constructor accepts only a TerrikFeatureImpl. The temporary
    // shared_ptr ends with this statement, so the raw pointer relies on the wrapper to keep the
    // feature alive.
    return static_cast<QGVImpl::TerrikFeatureImpl *>(rtFeatureImplSP().get());
}

std::shared_ptr<QGVImpl::TerrikFeatureImpl> QmlTerrikFeature::rtTerrikFeatureImplSP() const
{
    return std::static_pointer_cast<QGVImpl::TerrikFeatureImpl>(rtFeatureImplSP());
}

void QmlTerrikFeature::cancelLoad()
{
    if (auto *impl = rtTerrikFeatureImpl())
        impl->cancelLoad();
}

void QmlTerrikFeature::load()
{
    if (auto *impl = rtTerrikFeatureImpl())
        impl->load();
}

void QmlTerrikFeature::retryLoad()
{
    if (auto *impl = rtTerrikFeatureImpl())
        impl->retryLoad();
}

void QmlTerrikFeature::emitLoadablePropertiesChanged()
{
    // Sent without comparing old and new values, so bindings reread even what stayed the same.
    // Load status and load error have signals of their own, which are not sent here.
    emit attributesChanged();
    emit geometryChanged();
    emit canEditAttachmentsChanged();
    emit canUpdateGeometryChanged();
    emit attachmentsChanged();
}

QmlEnums::LoadStatus QmlTerrikFeature::loadStatus() const
{
    const auto *impl = rtTerrikFeatureImpl();
    return impl ? static_cast<QmlEnums::LoadStatus>(impl->loadStatus())
                : QmlEnums::LoadStatus::LoadStatusUnknown;
}

QmlError *QmlTerrikFeature::loadError() const
{
    const auto *impl = rtTerrikFeatureImpl();
    // Made without a parent, since the QML engine does not garbage-collect an object that has one.
    return impl && impl->loadError() ? javaScriptOwned(new QmlError(impl->loadError(), nullptr)) : nullptr;
}

bool QmlTerrikFeature::canEditAttachments() const
{
    const auto *impl = rtTerrikFeatureImpl();
    return impl && impl->canEditAttachments();
}

bool QmlTerrikFeature::canUpdateGeometry() const
{
    const auto *impl = rtTerrikFeatureImpl();
    return impl && impl->canUpdateGeometry();
}

QmlAttachmentListModel *QmlTerrikFeature::attachments()
{
    // The QPointer turns null when the model is destroyed, so the next read makes a new one
    // instead of returning a dangling pointer. As a child, the model is deleted together with this
    // wrapper.
    if (!m_attachments && rtTerrikFeatureImpl())
        m_attachments = new QmlAttachmentListModel(rtTerrikFeatureImplSP(), this);
    return m_attachments;
}

bool QmlTerrikFeature::refreshObjectId()
{
    auto *impl = rtTerrikFeatureImpl();
    return impl && impl->refreshObjectId();
}

void QmlTerrikFeature::relateFeature(QmlTerrikFeature *feature)
{
    // A null argument is passed on as a null core feature; only a wrapper without its own feature
    // skips the call.
    if (auto *impl = rtTerrikFeatureImpl())
        impl->relateFeature(feature ? feature->rtTerrikFeatureImplSP() : nullptr);
}

void QmlTerrikFeature::relateFeatureWithRelationshipInfo(
    QmlTerrikFeature *feature, QmlRelationshipInfo *relationshipInfo)
{
    if (auto *impl = rtTerrikFeatureImpl())
        impl->relateFeature(feature ? feature->rtTerrikFeatureImplSP() : nullptr,
            relationshipInfo ? relationshipInfo->rtRelationshipInfoImplSP() : nullptr);
}

void QmlTerrikFeature::unrelateFeature(QmlTerrikFeature *feature)
{
    if (auto *impl = rtTerrikFeatureImpl())
        impl->unrelateFeature(feature ? feature->rtTerrikFeatureImplSP() : nullptr);
}
