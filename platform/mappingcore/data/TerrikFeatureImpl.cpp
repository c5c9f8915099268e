#include "TerrikFeatureImpl.h"

#include "AttachmentImpl.h"
#include "AttachmentListImpl.h"
#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureTableImpl.h"

#include <QPointer>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

TerrikFeatureImpl::TerrikFeatureImpl(const std::shared_ptr<TerrikFeatureTableImpl> &table,
    const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry)
    : FeatureImpl(table, attributes, geometry)
    , m_attachments(std::make_shared<AttachmentListImpl>())
{ }

TerrikFeatureImpl::~TerrikFeatureImpl() = default;

Qelvo::TerrikRuntime::FeatureObjectType TerrikFeatureImpl::featureObjectType() const
{
    return Qelvo::TerrikRuntime::FeatureObjectType::FeatureObjectTypeTerrikFeature;
}

std::shared_ptr<TerrikFeatureTableImpl> TerrikFeatureImpl::terrikTable() const
{
    return std::dynamic_pointer_cast<TerrikFeatureTableImpl>(featureTable());
}

void TerrikFeatureImpl::setWhole(bool whole)
{
    m_loadStatus = whole ? LoadStatus::LoadStatusLoaded : LoadStatus::LoadStatusNotLoaded;
}

void TerrikFeatureImpl::setLoadStatus(LoadStatus status)
{
    if (m_loadStatus == status)
        return;
    m_loadStatus = status;
    emit loadStatusChanged(status);
}

void TerrikFeatureImpl::load()
{
    if (m_loadStatus != LoadStatus::LoadStatusNotLoaded)
        return;
    retryLoad();
}

void TerrikFeatureImpl::retryLoad()
{
    if (m_loadStatus == LoadStatus::LoadStatusLoaded || m_loadStatus == LoadStatus::LoadStatusLoading)
        return;
    setLoadStatus(LoadStatus::LoadStatusLoading);
    const int attempt = ++m_loadAttempt;
    QPointer<TerrikFeatureImpl> self(this);
    const auto table = terrikTable();
    const auto done = [self, attempt](const std::shared_ptr<ErrorImpl> &error) {
        CoreScheduler::post(self, [self, attempt, error]() {
            if (self && self->m_loadAttempt == attempt && self->m_loadStatus == LoadStatus::LoadStatusLoading)
                self->endLoad(error);
        });
    };
    if (!table)
        done(std::make_shared<ErrorImpl>(QStringLiteral("The feature's table is gone"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
    else
        table->loadFeature(this, done);
}

void TerrikFeatureImpl::cancelLoad()
{
    if (m_loadStatus != LoadStatus::LoadStatusLoading)
        return;
    ++m_loadAttempt;
    endLoad(std::make_shared<ErrorImpl>(QStringLiteral("Loading was cancelled"),
        Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

void TerrikFeatureImpl::endLoad(const std::shared_ptr<ErrorImpl> &error)
{
    m_loadError = error;
    setLoadStatus(error ? LoadStatus::LoadStatusFailedToLoad : LoadStatus::LoadStatusLoaded);
    emit doneLoading(error);
}

bool TerrikFeatureImpl::canEditAttachments() const
{
    const auto table = terrikTable();
    return table && table->hasAttachments() && table->editable();
}

bool TerrikFeatureImpl::canUpdateGeometry() const
{
    const auto table = terrikTable();
    return table && table->canEditGeometry();
}

bool TerrikFeatureImpl::refreshObjectId()
{
    const auto table = terrikTable();
    if (!table || !isStored())
        return false;
    const qint64 now = table->currentObjectId(objectId());
    if (now == objectId())
        return false;
    setStored(now);
    return true;
}

void TerrikFeatureImpl::relateFeature(const std::shared_ptr<TerrikFeatureImpl> &feature,
    const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo)
{
    if (const auto table = terrikTable())
        table->relate(this, feature, relationshipInfo, true);
}

void TerrikFeatureImpl::unrelateFeature(const std::shared_ptr<TerrikFeatureImpl> &feature)
{
    if (const auto table = terrikTable())
        table->relate(this, feature, nullptr, false);
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureImpl::fetchAttachments()
{
    const auto table = terrikTable();
    if (!table || CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    QPointer<TerrikFeatureImpl> self(this);
    const QUuid taskId = watcher->taskId();
    table->listAttachments(this,
        [self, watcher, taskId](const QList<std::shared_ptr<AttachmentImpl>> &list, const QString &error) {
            CoreScheduler::post(
                self,
                [self, watcher, taskId, list, error]() {
                    if (!self || watcher->isDone())
                        return;
                    if (!error.isEmpty())
                        emit self->errorOccurred(std::make_shared<ErrorImpl>(error,
                            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
                    else
                        self->m_attachments->replaceAll(list);
                    emit self->fetchAttachmentsCompleted(taskId);
                    watcher->finish();
                },
                taskId);
        });
    return watcher;
}

int TerrikFeatureImpl::attachmentCount() const
{
    return m_attachments->size();
}

std::shared_ptr<AttachmentImpl> TerrikFeatureImpl::attachment(int index) const
{
    return m_attachments->at(index);
}

} // namespace QGVImpl
