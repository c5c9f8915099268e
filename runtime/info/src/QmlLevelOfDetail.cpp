/*
 * Lets QML create a tiling level and set its numbers during creation, then refuses changes. The
 * setters store into the impl and emit nothing themselves; componentComplete() then signals the
 * values that were set. Later writes end in refuseWrite(), which records an error. The static
 * functions expose a list of impl objects as a QML list.
 */
#include "QmlLevelOfDetail.h"

#include "LevelOfDetailImpl.h"
#include "QmlJavaScriptOwned.h"
#include "TerrikRuntimeLogging.h"

#include <cmath>

QmlLevelOfDetail::QmlLevelOfDetail(QObject *parent)
    : QmlLevelOfDetail(std::make_shared<QGVImpl::LevelOfDetailImpl>(), parent)
{ }

QmlLevelOfDetail::QmlLevelOfDetail(const std::shared_ptr<QGVImpl::LevelOfDetailImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlLevelOfDetail::~QmlLevelOfDetail() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLevelOfDetail::rtObjectImplSP() const
{
    return m_impl;
}

void QmlLevelOfDetail::componentComplete()
{
    QmlObject::componentComplete();
    // Values written during creation are announced once, here.
    if (level() != -1)
        emit levelChanged();
    // NaN stands for an unset value and never equals itself, so the test is isnan() and not a
    // comparison. With level -1, resolution NaN and scale 5000, scaleChanged alone is emitted.
    if (!std::isnan(resolution()))
        emit resolutionChanged();
    if (!std::isnan(scale()))
        emit scaleChanged();
}

bool QmlLevelOfDetail::refuseWrite()
{
    // False means go ahead: the caller stores its value only when this method did not refuse.
    if (isInstantiating())
        return false;
    const QString message = QStringLiteral("LevelOfDetail cannot be changed after instantiated.");
    if (QML_SERVICE().isDebugEnabled())
        qCDebug(QML_SERVICE).noquote() << "LevelOfDetail:" << message;
    setError(errorWithMessage(message));
    return true;
}

int QmlLevelOfDetail::level() const
{
    return m_impl ? m_impl->level() : -1;
}

void QmlLevelOfDetail::setLevel(int level)
{
    // The null test comes first, so without an impl the write is dropped with no error set.
    if (!m_impl || refuseWrite())
        return;
    m_impl->setLevel(level);
}

double QmlLevelOfDetail::resolution() const
{
    return m_impl ? m_impl->resolution() : std::nan("");
}

void QmlLevelOfDetail::setResolution(double resolution)
{
    if (!m_impl || refuseWrite())
        return;
    m_impl->setReslution(resolution);
}

double QmlLevelOfDetail::scale() const
{
    return m_impl ? m_impl->scale() : std::nan("");
}

void QmlLevelOfDetail::setScale(double scale)
{
    if (!m_impl || refuseWrite())
        return;
    m_impl->setScale(scale);
}

int QmlLevelOfDetail::listCount(QQmlListProperty<QmlLevelOfDetail> *list)
{
    return static_cast<List *>(list->data)->size();
}

QmlLevelOfDetail *QmlLevelOfDetail::listAt(QQmlListProperty<QmlLevelOfDetail> *list, int index)
{
    const auto *levels = static_cast<List *>(list->data);
    // Null entries are counted by listCount() but read as null here.
    if (index < 0 || index >= levels->size() || !levels->at(index))
        return nullptr;
    return javaScriptOwned(new QmlLevelOfDetail(levels->at(index), nullptr));
}

void QmlLevelOfDetail::listAppend(QQmlListProperty<QmlLevelOfDetail> *list, QmlLevelOfDetail *item)
{
    // Stores the impl, not the wrapper, so the entry stays valid after item is deleted.
    static_cast<List *>(list->data)->append(item->rtLevelOfDetailImplSP());
}

void QmlLevelOfDetail::listClear(QQmlListProperty<QmlLevelOfDetail> *list)
{
    static_cast<List *>(list->data)->clear();
}
