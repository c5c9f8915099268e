/*
 * Wraps the core result of one feature edit for QML, adding the attachment results to what the
 * base edit result offers. The base holds the core object, and the accessors here cast it back to
 * its feature type. The static list functions serve lists that belong to other objects, wrapping
 * an entry when it is read and storing the core pointer when one is appended.
 */
#include "QmlFeatureEditResult.h"

#include "EditResultImpl.h"
#include "QmlJavaScriptOwned.h"

QmlFeatureEditResult::QmlFeatureEditResult(
    const std::shared_ptr<QGVImpl::FeatureEditResultImpl> &result, QObject *parent)
    : QmlEditResult(result, parent)
{ }

QmlFeatureEditResult::~QmlFeatureEditResult() = default;

QGVImpl::FeatureEditResultImpl *QmlFeatureEditResult::rtFeatureEditResultImpl() const
{
    // The cast is unchecked and relies on the constructor accepting only a FeatureEditResultImpl.
    // The raw pointer does not extend the object's life.
    return static_cast<QGVImpl::FeatureEditResultImpl *>(rtEditResultImplSP().get());
}

std::shared_ptr<QGVImpl::FeatureEditResultImpl> QmlFeatureEditResult::rtFeatureEditResultImplSP() const
{
    return std::static_pointer_cast<QGVImpl::FeatureEditResultImpl>(rtEditResultImplSP());
}

QQmlListProperty<QmlEditResult> QmlFeatureEditResult::attachmentResults()
{
    // A non-empty answer is fetched once and kept; an empty one is asked for again at each read.
    if (m_attachmentResults.isEmpty() && rtFeatureEditResultImpl())
        m_attachmentResults = rtFeatureEditResultImpl()->attachmentResults();
    // Without append and clear callbacks the list is read-only in QML.
    return QQmlListProperty<QmlEditResult>(
        this, &m_attachmentResults, &QmlEditResult::listCount, &QmlEditResult::listAt);
}

namespace {

using FeatureEditResultList = QList<std::shared_ptr<QGVImpl::FeatureEditResultImpl>>;

} // namespace

int QmlFeatureEditResult::listCount(QQmlListProperty<QmlFeatureEditResult> *list)
{
    return list->data ? static_cast<FeatureEditResultList *>(list->data)->size() : 0;
}

QmlFeatureEditResult *QmlFeatureEditResult::listAt(QQmlListProperty<QmlFeatureEditResult> *list, int index)
{
    const auto *all = static_cast<FeatureEditResultList *>(list->data);
    // With three results, indexes 0 to 2 pass, while -1 and 3 give null.
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return javaScriptOwned<QmlFeatureEditResult>(all->at(index));
}

void QmlFeatureEditResult::listAppend(
    QQmlListProperty<QmlFeatureEditResult> *list, QmlFeatureEditResult *result)
{
    if (list->data && result)
        static_cast<FeatureEditResultList *>(list->data)->append(result->rtFeatureEditResultImplSP());
}

void QmlFeatureEditResult::listClear(QQmlListProperty<QmlFeatureEditResult> *list)
{
    if (list->data)
        static_cast<FeatureEditResultList *>(list->data)->clear();
}
