/*
 * Exposes a core analysis overlay to QML with its visibility, its analyses and its declared
 * children. QML adds children through objects(); objectAppend() puts the analyses among them into
 * the list model, which is built on the core overlay's own list, and then hands each non-null
 * child to the base class.
 */
#include "QmlAnalysisOverlay.h"

#include "AnalysisListImpl.h"
#include "AnalysisOverlayImpl.h"
#include "QmlAnalysis.h"
#include "QmlAnalysisListModel.h"

QmlAnalysisOverlay::QmlAnalysisOverlay(QObject *parent)
    : QmlAnalysisOverlay(std::make_shared<QGVImpl::AnalysisOverlayImpl>(), parent)
{ }

// A null implementation is replaced by a fresh one, so the other methods use m_impl untested.
QmlAnalysisOverlay::QmlAnalysisOverlay(
    const std::shared_ptr<QGVImpl::AnalysisOverlayImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::AnalysisOverlayImpl>())
{
    m_impl->setOuter(this);
    connectSignals();
}

QmlAnalysisOverlay::~QmlAnalysisOverlay() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlAnalysisOverlay::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlAnalysisOverlay::visible() const
{
    return m_impl->visible();
}

void QmlAnalysisOverlay::setVisible(bool visible)
{
    if (visible == m_impl->visible())
        return;
    m_impl->setVisible(visible);
    emit visibleChanged();
}

QmlAnalysisListModel *QmlAnalysisOverlay::analyses()
{
    // Made on first use and parented to the overlay, which deletes it.
    if (!m_analyses)
        m_analyses = new QmlAnalysisListModel(m_impl->analyses(), this);
    return m_analyses;
}

QQmlListProperty<QObject> QmlAnalysisOverlay::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlAnalysisOverlay::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlAnalysisOverlay::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *overlay = qobject_cast<QmlAnalysisOverlay *>(list->object);
    if (!object || !overlay)
        return;
    // A child of another kind, such as a Timer, skips the model and is only kept as an object.
    if (auto *analysis = qobject_cast<QmlAnalysis *>(object))
        overlay->analyses()->append(analysis);
    QmlObject::objectAppend(list, object);
}
