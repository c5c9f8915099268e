/*
 * Passes the QML properties through to a core parameters object, which is the one place the values
 * live. The two flags are compared before they are stored, so their signals mean a real change,
 * while the area is stored and announced on every call. Children declared in QML go through
 * appendParameterObject(), which also assigns a child that is a preplanned area.
 */
#include "QmlDownloadPreplannedOfflineMapParameters.h"

#include "DownloadPreplannedOfflineMapImpl.h"
#include "PreplannedMapAreaImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPreplannedMapArea.h"

QmlDownloadPreplannedOfflineMapParameters::QmlDownloadPreplannedOfflineMapParameters(QObject *parent)
    : QmlDownloadPreplannedOfflineMapParameters(
        std::make_shared<QGVImpl::DownloadPreplannedOfflineMapParametersImpl>(), parent)
{ }

// A null impl is replaced by fresh parameters, so m_impl is never null after construction and the
// methods below use it unchecked.
QmlDownloadPreplannedOfflineMapParameters::QmlDownloadPreplannedOfflineMapParameters(
    const std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::DownloadPreplannedOfflineMapParametersImpl>())
{
    // Done here and not in the base constructor: there m_impl does not exist yet, and a virtual
    // call would not reach this class's rtObjectImplSP().
    connectSignals();
}

QmlDownloadPreplannedOfflineMapParameters::~QmlDownloadPreplannedOfflineMapParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlDownloadPreplannedOfflineMapParameters::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlDownloadPreplannedOfflineMapParameters::includeBasemap() const
{
    return m_impl->isIncludeBasemap();
}

void QmlDownloadPreplannedOfflineMapParameters::setIncludeBasemap(bool includeBasemap)
{
    // Writing the current value back emits nothing, which keeps two bindings that feed each other
    // from looping.
    if (includeBasemap == m_impl->isIncludeBasemap())
        return;
    m_impl->setIncludeBasemap(includeBasemap);
    emit includeBasemapChanged();
}

bool QmlDownloadPreplannedOfflineMapParameters::continueOnErrors() const
{
    return m_impl->isContinueOnErrors();
}

void QmlDownloadPreplannedOfflineMapParameters::setContinueOnErrors(bool continueOnErrors)
{
    if (continueOnErrors == m_impl->isContinueOnErrors())
        return;
    m_impl->setContinueOnErrors(continueOnErrors);
    emit continueOnErrorsChanged();
}

QmlPreplannedMapArea *QmlDownloadPreplannedOfflineMapParameters::preplannedMapArea() const
{
    return javaScriptOwned<QmlPreplannedMapArea>(m_impl->preplannedMapArea());
}

void QmlDownloadPreplannedOfflineMapParameters::setPreplannedMapArea(QmlPreplannedMapArea *area)
{
    // The core receives the area's core object, not the QML wrapper, so reading the property back
    // goes through a wrapper made from that object.
    m_impl->setPreplannedMapArea(area ? area->rtPreplannedMapAreaImplSP() : nullptr);
    emit preplannedMapAreaChanged();
}

QQmlListProperty<QObject> QmlDownloadPreplannedOfflineMapParameters::parameterObjects()
{
    // Only the append step is special; counting, reading and clearing use the base's functions.
    // Passing this as the list's object is what lets the static append find its parameters again.
    return QQmlListProperty<QObject>(this, nullptr,
        &QmlDownloadPreplannedOfflineMapParameters::appendParameterObject, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlDownloadPreplannedOfflineMapParameters::appendParameterObject(
    QQmlListProperty<QObject> *list, QObject *child)
{
    auto *parameters = qobject_cast<QmlDownloadPreplannedOfflineMapParameters *>(list->object);
    if (!parameters || !child)
        return;
    // With several areas among the children, each append overwrites the one before, so the last
    // one declared wins. The area also joins the object list below, like any other child.
    if (auto *area = qobject_cast<QmlPreplannedMapArea *>(child))
        parameters->setPreplannedMapArea(area);
    QmlObject::objectAppend(list, child);
}
