/*
 * Passes QML calls on to a core attachment manager and keeps copies of its two attachment lists.
 * The implementation comes with the second constructor or from setInitFeature; until there is one,
 * the invokable methods are refused with an error and the lists read empty. Completion signals,
 * wired in connectImpl, mark the copies stale and tell QML. The copies are not refreshed at that
 * moment but by the next read of attachments or filterAttachments.
 */
#include "QmlPopupAttachmentManager.h"

#include "ErrorImpl.h"
#include "PopupAttachmentImpl.h"
#include "PopupAttachmentManagerImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupAttachment.h"
#include "QmlPopupAttachmentListModel.h"
#include "QmlTerrikFeature.h"
#include "TerrikFeatureImpl.h"
#include "TerrikRuntimeLogging.h"

QmlPopupAttachmentManager::QmlPopupAttachmentManager(QObject *parent)
    : QmlObject(parent)
{ }

QmlPopupAttachmentManager::QmlPopupAttachmentManager(
    const std::shared_ptr<QGVImpl::PopupAttachmentManagerImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // A null implementation leaves the object as the QML constructor does, so setInitFeature can
    // still supply one.
    if (!m_impl)
        return;
    m_impl->setOuter(this);
    connectImpl();
}

QmlPopupAttachmentManager::~QmlPopupAttachmentManager()
{
    // Clears only its own entry: if another wrapper has become the outer object since, that link
    // must stay.
    if (m_impl && m_impl->outer() == this)
        m_impl->setOuter(nullptr);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupAttachmentManager::rtObjectImplSP() const
{
    return m_impl;
}

// Needs m_impl to be set, as it connects without a check. It runs once per wrapper, from the
// constructor or from setInitFeature, so no signal is connected twice.
void QmlPopupAttachmentManager::connectImpl()
{
    using Impl = QGVImpl::PopupAttachmentManagerImpl;
    connect(m_impl.get(), &Impl::addAttachmentCompleted, this, &QmlPopupAttachmentManager::markStale);
    connect(m_impl.get(), &Impl::fetchAttachmentsCompleted, this, [this]() {
        // Set before any signal goes out, so a handler of attachmentsChanged already reads
        // Completed.
        m_fetchStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
        markStale();
        emit fetchAttachmentsStatusChanged();
    });
    connect(m_impl.get(), &Impl::revertCompleted, this, &QmlPopupAttachmentManager::markStale);
    connect(m_impl.get(), &Impl::applyChangesCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            // A null error replaces that of an earlier apply, so applyChangesError reads null
            // again.
            m_applyError = error;
            setError(error);
            // The applied edit changed the list (new ids, deleted ones gone): the copies are read again.
            m_attachmentsStale = true;
            m_filterStale = true;
            if (error)
                emit applyChangesErrorChanged();
            emit applyChangesCompleted();
        });
    // A manager made by QML wires its errors here; one adopted from the popup manager as well, since no
    // completion of its own follows.
    QmlObject::connectSignals();
}

// Returns true when the caller must stop because there is no implementation yet. Callers pass
// Q_FUNC_INFO, so the debug log names the refused method.
bool QmlPopupAttachmentManager::refuseUninitialized(const char *function)
{
    if (m_impl)
        return false;
    const QString text = QStringLiteral("The PopupAttachmentManager is not initialized. ")
        + QStringLiteral("The initFeature property has not been assigned");
    qCDebug(QML_POPUP) << function << text;
    setError(errorWithMessage(text));
    return true;
}

void QmlPopupAttachmentManager::markStale()
{
    // The flags come first: a binding evaluated during attachmentsChanged calls the getter at once
    // and must find its copy stale.
    m_attachmentsStale = true;
    m_filterStale = true;
    emit attachmentsChanged();
    emit filterAttachmentsChanged();
}

QmlPopupAttachmentListModel *QmlPopupAttachmentManager::attachmentsModel()
{
    // Made on the first read and then kept. Without an implementation nothing is stored, so a
    // later read can still make the model.
    if (!m_model && m_impl)
        m_model = new QmlPopupAttachmentListModel(this, this);
    return m_model;
}

QmlTerrikFeature *QmlPopupAttachmentManager::initFeature() const
{
    // Null for a manager made over an existing implementation, since m_initFeature is filled by
    // setInitFeature alone.
    return m_initFeature ? javaScriptOwned(new QmlTerrikFeature(m_initFeature, nullptr)) : nullptr;
}

void QmlPopupAttachmentManager::setInitFeature(QmlTerrikFeature *feature)
{
    if (!feature)
        return;
    if (m_impl) {
        setRefusal(
            QML_POPUP(), Q_FUNC_INFO, QStringLiteral("The initFeature property can only be set once."));
        return;
    }
    m_initFeature = feature->rtTerrikFeatureImplSP();
    // Created and wired before the signals below: a binding on attachmentsModel reads it again
    // during attachmentsModelChanged and can now get a model.
    m_impl = std::make_shared<QGVImpl::PopupAttachmentManagerImpl>(m_initFeature);
    m_impl->setOuter(this);
    connectImpl();
    emit attachmentsModelChanged();
    emit initFeatureChanged();
}

QQmlListProperty<QmlPopupAttachment> QmlPopupAttachmentManager::attachments()
{
    // An empty copy is also read again, which covers the first read, when nothing has been marked
    // stale yet.
    if (m_impl && (m_attachmentsStale || m_attachments.isEmpty())) {
        m_attachmentsStale = false;
        m_attachments = m_impl->attachments();
    }
    // The property keeps a pointer to m_attachments, so the list has to be a member and not a
    // local value.
    return QQmlListProperty<QmlPopupAttachment>(
        this, &m_attachments, &QmlPopupAttachment::listCount, &QmlPopupAttachment::listAt);
}

QQmlListProperty<QmlPopupAttachment> QmlPopupAttachmentManager::filterAttachments()
{
    if (m_impl && (m_filterStale || m_filtered.isEmpty())) {
        m_filterStale = false;
        m_filtered = m_impl->filterAttachments();
    }
    return QQmlListProperty<QmlPopupAttachment>(
        this, &m_filtered, &QmlPopupAttachment::listCount, &QmlPopupAttachment::listAt);
}

QmlError *QmlPopupAttachmentManager::applyChangesError() const
{
    return m_applyError ? javaScriptOwned(new QmlError(m_applyError, nullptr)) : nullptr;
}

void QmlPopupAttachmentManager::addAttachment(
    const QUrl &fileOrResourcePath, const QString &contentType, const QString &name)
{
    if (refuseUninitialized(Q_FUNC_INFO))
        return;
    // The copies become stale when addAttachmentCompleted arrives, not here.
    m_impl->addAttachment(fileOrResourcePath, contentType, name);
}

void QmlPopupAttachmentManager::deleteAttachment(QmlPopupAttachment *popupAttachment)
{
    if (!popupAttachment || refuseUninitialized(Q_FUNC_INFO))
        return;
    m_impl->deleteAttachment(popupAttachment->rtPopupAttachmentImplSP());
    // connectImpl listens to no completion of a deletion, so the copies are marked stale right
    // away.
    markStale();
}

void QmlPopupAttachmentManager::fetchAttachments()
{
    if (refuseUninitialized(Q_FUNC_INFO))
        return;
    if (m_fetchStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO,
            QStringLiteral("There is a fetchAttachments operation currently in progress.")
                + QStringLiteral("Please try again after the current operation completes."));
        return;
    }
    // Set before the call, so that a completion arriving during it is not overwritten with
    // InProgress.
    m_fetchStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
    m_impl->fetchAttachments();
    emit fetchAttachmentsStatusChanged();
}

void QmlPopupAttachmentManager::applyChanges()
{
    if (refuseUninitialized(Q_FUNC_INFO))
        return;
    m_impl->applyChanges();
}

void QmlPopupAttachmentManager::revertChanges()
{
    if (refuseUninitialized(Q_FUNC_INFO))
        return;
    m_impl->revertChanges();
    // Marks the copies now; revertCompleted marks them once more when it arrives.
    markStale();
}
