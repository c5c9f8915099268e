/*
 * Wraps one attachment for QML, relaying its properties and load calls and running two separate
 * image requests. A request sets its status to in progress and asks the implementation; the
 * completion slot then looks at the resulting URL, sets completed or errored and emits the
 * signals. Public calls accept a missing implementation: getters answer with defaults and actions
 * do nothing. Results are stored in the implementation, while the two request statuses are kept
 * here.
 */
#include "QmlPopupAttachment.h"

#include "AttachmentImpl.h"
#include "ErrorImpl.h"
#include "PopupAttachmentImpl.h"
#include "QmlAttachment.h"
#include "QmlError.h"
#include "QmlGuardedTask.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "TerrikRuntimeLogging.h"

namespace {

QString popupAttachmentBusyText(const char *operation)
{
    return QStringLiteral("There is a %1 operation currently in progress.").arg(QLatin1String(operation))
        + QStringLiteral("Please try again after the current operation completes.");
}

} // namespace

QmlPopupAttachment::QmlPopupAttachment(
    const std::shared_ptr<QGVImpl::PopupAttachmentImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Without an implementation no signal is connected, so the completion slots below cannot be
    // reached through these connections.
    if (!m_impl)
        return;
    using Impl = QGVImpl::PopupAttachmentImpl;
    QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    // The implementation may outlive this wrapper. With this object as receiver, Qt drops the
    // connections when the wrapper is destroyed.
    connect(m_impl.get(), &Impl::thumbnailCompletedPng, this, &QmlPopupAttachment::onThumbnailCompleted);
    connect(m_impl.get(), &Impl::fullImageCompletedPng, this, &QmlPopupAttachment::onFullImageCompleted);
    connect(m_impl.get(), &Impl::editStateChanged, this, &QmlPopupAttachment::editStateChanged);
    connect(m_impl.get(), &Impl::attachmentChanged, this, &QmlPopupAttachment::attachmentChanged);
    // Both size properties show the same value, so one signal drives the other and code here needs
    // to emit only sizeChanged.
    connect(this, &QmlPopupAttachment::sizeChanged, this, &QmlPopupAttachment::sizeAsIntChanged);
    QmlObject::connectSignals();
}

QmlPopupAttachment::~QmlPopupAttachment() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupAttachment::rtObjectImplSP() const
{
    return m_impl;
}

void QmlPopupAttachment::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlPopupAttachment::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlPopupAttachment::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

void QmlPopupAttachment::emitLoadablePropertiesChanged()
{
    emit contentTypeChanged();
    emit localChanged();
    emit nameChanged();
    // Also triggers sizeAsIntChanged through the connection made in the constructor, which is why
    // that signal is not listed here.
    emit sizeChanged();
    emit attachmentUrlChanged();
    emit popupTypeChanged();
}

QmlEnums::LoadStatus QmlPopupAttachment::loadStatus() const
{
    // Converted by number, so the enumerators of the QML enum must keep the same values as those
    // of the implementation.
    return m_impl ? QmlEnums::LoadStatus(int(m_impl->loadStatus())) : QmlEnums::LoadStatus::LoadStatusUnknown;
}

QmlError *QmlPopupAttachment::loadError() const
{
    const auto error = m_impl ? m_impl->loadError() : nullptr;
    // Each read with an error makes a new wrapper without a parent, owned by the script engine. No
    // error gives null, which scripts can test for.
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QString QmlPopupAttachment::contentType() const
{
    return m_impl ? m_impl->contentType() : QString();
}

bool QmlPopupAttachment::local() const
{
    return m_impl && m_impl->isLocal();
}

QString QmlPopupAttachment::name() const
{
    return m_impl ? m_impl->name() : QString();
}

QString QmlPopupAttachment::size() const
{
    // Text avoids the rounding that a script number brings above 2^53. Without an implementation
    // the answer is "0".
    return QString::number(m_impl ? m_impl->size() : 0);
}

double QmlPopupAttachment::sizeAsInt()
{
    return qmlDoubleView(this, "sizeAsInt", m_impl ? m_impl->size() : qint64(0));
}

QUrl QmlPopupAttachment::attachmentUrl() const
{
    return m_impl ? m_impl->attachmentUrl() : QUrl();
}

QmlAttachment *QmlPopupAttachment::attachment() const
{
    const auto attachment = m_impl ? m_impl->attachment() : nullptr;
    // A new script-owned wrapper per read, so two reads give different objects for the same
    // attachment.
    return attachment ? javaScriptOwned(new QmlAttachment(attachment, nullptr)) : nullptr;
}

QmlEnums::PopupAttachmentType QmlPopupAttachment::popupType() const
{
    return QmlEnums::PopupAttachmentType(m_impl ? m_impl->popupType() : 3);
}

QmlEnums::PopupAttachmentEditState QmlPopupAttachment::editState() const
{
    return QmlEnums::PopupAttachmentEditState(m_impl ? m_impl->editState() : 0);
}

QUrl QmlPopupAttachment::thumbnailUrl() const
{
    return m_impl ? m_impl->thumbnailUrl() : QUrl();
}

QUrl QmlPopupAttachment::fullImageUrl() const
{
    return m_impl ? m_impl->fullImageUrl() : QUrl();
}

void QmlPopupAttachment::thumbnail(int width, int height, QmlEnums::AspectRatioMode aspectRatioMode)
{
    // A second request is refused, not queued, even if it asks for another size. After completion
    // or an error a new one is accepted.
    if (m_thumbnailStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO, popupAttachmentBusyText("thumbnail"));
        return;
    }
    if (!m_impl)
        return;
    // In progress before the core is asked, so that no completion can arrive before it.
    m_thumbnailStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
    m_impl->thumbnail(width, height, int(aspectRatioMode), true);
    // Comes after the request. If the implementation completes within the call,
    // onThumbnailCompleted() has already set the final status, and this signal then reports that
    // one, not in progress.
    emit thumbnailStatusChanged();
}

void QmlPopupAttachment::fullImage()
{
    // Looks at its own status only, so a full image and a thumbnail can be under way at once.
    if (m_fullImageStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO, popupAttachmentBusyText("fullImage"));
        return;
    }
    if (!m_impl)
        return;
    // Set before the call for the same reason as in thumbnail(): set afterwards, it would
    // overwrite an immediate completion and leave every later request refused.
    m_fullImageStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
    m_impl->fullImage(true);
    emit fullImageStatusChanged();
}

void QmlPopupAttachment::onThumbnailCompleted()
{
    // The empty URL is the sign of failure here. The signal comes from the shared implementation,
    // so a wrapper that asked for nothing also leaves Ready when another wrapper's request
    // completes.
    if (m_impl->thumbnailUrl().isEmpty()) {
        m_thumbnailStatus = QmlEnums::TaskStatus::TaskStatusErrored;
    } else {
        // Changed before the URL signal, so a handler that reads the status there already finds it
        // completed.
        m_thumbnailStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
        emit thumbnailUrlChanged();
    }
    emit thumbnailStatusChanged();
}

void QmlPopupAttachment::onFullImageCompleted()
{
    if (m_impl->fullImageUrl().isEmpty()) {
        m_fullImageStatus = QmlEnums::TaskStatus::TaskStatusErrored;
    } else {
        // Same order as for the thumbnail: status first, then the URL signal, then the status
        // signal, which is emitted on failure too.
        m_fullImageStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
        emit fullImageUrlChanged();
    }
    emit fullImageStatusChanged();
}

int QmlPopupAttachment::listCount(QQmlListProperty<QmlPopupAttachment> *list)
{
    // The data pointer must refer to an ImplList that lives at least as long as the list property.
    return static_cast<ImplList *>(list->data)->size();
}

QmlPopupAttachment *QmlPopupAttachment::listAt(QQmlListProperty<QmlPopupAttachment> *list, int index)
{
    const auto *items = static_cast<ImplList *>(list->data);
    // Scripts may ask for any index, so one out of range and a null entry both yield null.
    if (index < 0 || index >= items->size() || !items->at(index))
        return nullptr;
    // The new wrapper starts with both request statuses at Ready, even if the implementation
    // already has image URLs.
    return javaScriptOwned(new QmlPopupAttachment(items->at(index), nullptr));
}

void QmlPopupAttachment::listAppend(QQmlListProperty<QmlPopupAttachment> *list, QmlPopupAttachment *item)
{
    // Shares the implementation with the list; the wrapper passed in may be collected afterwards.
    static_cast<ImplList *>(list->data)->append(item->rtPopupAttachmentImplSP());
}

void QmlPopupAttachment::listClear(QQmlListProperty<QmlPopupAttachment> *list)
{
    static_cast<ImplList *>(list->data)->clear();
}
