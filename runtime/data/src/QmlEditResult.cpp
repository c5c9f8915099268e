/*
 * Wraps the outcome of one edit for QML and turns lists of core results into lists of such
 * wrappers. The getters read through rtEditResultImpl and fall back to a neutral value when there
 * is no result. The list callbacks work on a QList of shared core results behind the property's
 * data pointer, and listAt passes an element to the factory, which picks the wrapper class.
 */
#include "QmlEditResult.h"

#include "EditResultImpl.h"
#include "ErrorImpl.h"
#include "QmlError.h"
#include "QmlFeatureEditResult.h"
#include "QmlGuardedTask.h"
#include "QmlJavaScriptOwned.h"

QmlEditResult::QmlEditResult(const std::shared_ptr<QGVImpl::EditResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_result(result)
{ }

QmlEditResult::~QmlEditResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEditResult::rtObjectImplSP() const
{
    return m_result;
}

const QGVImpl::EditResultImpl *QmlEditResult::rtEditResultImpl() const
{
    return m_result.get();
}

QGVImpl::EditResultImpl *QmlEditResult::rtEditResultImpl()
{
    return m_result.get();
}

// Forwards to the virtual rtEditResultImpl, so a subclass that overrides that one changes this one
// too.
const QGVImpl::EditResultImpl *QmlEditResult::rtObject() const
{
    return rtEditResultImpl();
}

QGVImpl::EditResultImpl *QmlEditResult::rtObject()
{
    return rtEditResultImpl();
}

bool QmlEditResult::completedWithErrors() const
{
    return rtEditResultImpl() && rtEditResultImpl()->completedWithErrors();
}

QmlEnums::EditOperation QmlEditResult::editOperation() const
{
    // The cast copies the number, so both enums must keep equal values for equal meanings.
    return rtEditResultImpl() ? static_cast<QmlEnums::EditOperation>(rtEditResultImpl()->editOperation())
                              : QmlEnums::EditOperation::EditOperationUnknown;
}

QmlError *QmlEditResult::editError() const
{
    const auto error = rtEditResultImpl() ? rtEditResultImpl()->error() : nullptr;
    // The error wrapper has no parent; JavaScript ownership is what gets it freed.
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QString QmlEditResult::globalId() const
{
    return rtEditResultImpl() ? rtEditResultImpl()->globalId() : QString();
}

QString QmlEditResult::objectId() const
{
    // Text keeps all digits of a large id, while a double is exact only up to 2^53:
    // 9007199254740993 stays intact here. Without a result the text is "0", not empty.
    return QString::number(rtEditResultImpl() ? rtEditResultImpl()->objectId() : 0);
}

double QmlEditResult::objectIdAsInt()
{
    return qmlDoubleView(
        this, "objectIdAsInt", rtEditResultImpl() ? rtEditResultImpl()->objectId() : qint64(0));
}

QmlEnums::EditResultType QmlEditResult::editResultType() const
{
    return rtEditResultImpl() ? static_cast<QmlEnums::EditResultType>(rtEditResultImpl()->editResultType())
                              : QmlEnums::EditResultType::EditResultTypeUnknown;
}

namespace {

using EditResultList = QList<std::shared_ptr<QGVImpl::EditResultImpl>>;

} // namespace

int QmlEditResult::listCount(QQmlListProperty<QmlEditResult> *list)
{
    return list->data ? static_cast<EditResultList *>(list->data)->size() : 0;
}

QmlEditResult *QmlEditResult::listAt(QQmlListProperty<QmlEditResult> *list, int index)
{
    const auto *all = static_cast<EditResultList *>(list->data);
    // With three results, indexes 0 to 2 pass and 3 gives null.
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return QmlEditResultFactory::create(all->at(index));
}

void QmlEditResult::listAppend(QQmlListProperty<QmlEditResult> *list, QmlEditResult *result)
{
    // Stores the shared core result, not the wrapper, so the wrapper may be collected afterwards.
    if (list->data && result)
        static_cast<EditResultList *>(list->data)->append(result->rtEditResultImplSP());
}

void QmlEditResult::listClear(QQmlListProperty<QmlEditResult> *list)
{
    if (list->data)
        static_cast<EditResultList *>(list->data)->clear();
}

QmlEditResult *QmlEditResultFactory::create(const std::shared_ptr<QGVImpl::EditResultImpl> &result)
{
    if (!result)
        return nullptr;
    // Reuses an existing outer object; the cast gives null if it is of another class, and a new
    // wrapper follows.
    if (auto *outer = qobject_cast<QmlEditResult *>(QmlObject::liveOuter(result)))
        return outer;
    switch (result->editResultType()) {
    case Qelvo::TerrikRuntime::EditResultType::EditResultTypeFeatureEditResult:
        // The static cast is unchecked and relies on the type value matching the real class.
        return javaScriptOwned<QmlFeatureEditResult>(
            std::static_pointer_cast<QGVImpl::FeatureEditResultImpl>(result));
    case Qelvo::TerrikRuntime::EditResultType::EditResultTypeEditResult:
        return javaScriptOwned<QmlEditResult>(result);
    default:
        return nullptr;
    }
}
