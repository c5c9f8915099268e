/*
 * Wraps the core outcome for one item and provides the callbacks for a QML list whose storage is a
 * C++ list of core results. Wrappers are made as elements are read, and appending stores just the
 * core object, so the wrapper itself is not kept. A wrapper without a core object reads as an
 * empty id, no success and no error.
 */
#include "QmlPortalResult.h"

#include "PortalResultImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"

QmlPortalResult::QmlPortalResult(const std::shared_ptr<QGVImpl::PortalResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlPortalResult::~QmlPortalResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalResult::rtObjectImplSP() const
{
    return m_impl;
}

// Not inline like rtPortalResultImpl, because the upcast needs the complete core class.
const QGVImpl::ObjectImpl *QmlPortalResult::rtObject() const
{
    return m_impl.get();
}

QGVImpl::ObjectImpl *QmlPortalResult::rtObject()
{
    return m_impl.get();
}

QString QmlPortalResult::itemId() const
{
    return m_impl ? m_impl->itemId() : QString();
}

bool QmlPortalResult::success() const
{
    return m_impl && m_impl->success();
}

QmlError *QmlPortalResult::resultError() const
{
    return m_impl ? javaScriptOwned<QmlError>(m_impl->error()) : nullptr;
}

int QmlPortalResult::listCount(QQmlListProperty<QmlPortalResult> *list)
{
    // The list property's data must point to an ImplList that is still alive; the cast cannot
    // check this.
    return static_cast<ImplList *>(list->data)->size();
}

QmlPortalResult *QmlPortalResult::listAt(QQmlListProperty<QmlPortalResult> *list, int index)
{
    const auto *results = static_cast<ImplList *>(list->data);
    // With three results, index 2 is the last one and index 3 gives null.
    if (index < 0 || index >= results->size())
        return nullptr;
    return javaScriptOwned<QmlPortalResult>(results->at(index));
}

void QmlPortalResult::listAppend(QQmlListProperty<QmlPortalResult> *list, QmlPortalResult *result)
{
    // A null result or one without a core object is skipped silently, so the count may not grow
    // after an append.
    if (result && result->m_impl)
        static_cast<ImplList *>(list->data)->append(result->m_impl);
}

void QmlPortalResult::listClear(QQmlListProperty<QmlPortalResult> *list)
{
    // Drops only the list's references; core results that a wrapper still holds stay alive.
    static_cast<ImplList *>(list->data)->clear();
}
