/*
 * Wraps a core mobile map package for QML. Calls pass straight through to m_impl, and what the
 * core returns is turned into QML objects on the way out, with the maps kept in m_maps between
 * reads. Setting a path does not alter the current core object but replaces it, so the new one has
 * to be attached to this wrapper and wired again before the path change is announced.
 */
#include "QmlMobileMapPackage.h"

#include "ErrorImpl.h"
#include "ItemImpl.h"
#include "LocatorTaskImpl.h"
#include "MapImpl.h"
#include "MobileMapPackageImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlLocatorTask.h"
#include "QmlMap.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "TerrikRuntimeLogging.h"

#include <QQmlEngine>

QmlMobileMapPackage::QmlMobileMapPackage(QObject *parent)
    : QmlMobileMapPackage(std::make_shared<QGVImpl::MobileMapPackageImpl>(), parent)
{ }

// A null implementation is replaced by an empty package. Since setPath also creates its own
// object, m_impl is never null and the other methods use it without a check.
QmlMobileMapPackage::QmlMobileMapPackage(
    const std::shared_ptr<QGVImpl::MobileMapPackageImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::MobileMapPackageImpl>())
{
    m_impl->setOuter(this);
    wire();
}

QmlMobileMapPackage::~QmlMobileMapPackage() = default;

// Runs once per core object: from the constructor, and again after setPath has swapped m_impl.
// m_connections carries the connection handles from one run to the next.
void QmlMobileMapPackage::wire()
{
    QmlLoadableHelper::reconnectLoadableSignals(m_connections, this, m_impl.get());
    connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlMobileMapPackage::rtObjectImplSP() const
{
    return m_impl;
}

void QmlMobileMapPackage::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlMobileMapPackage::load()
{
    m_impl->load();
}

void QmlMobileMapPackage::retryLoad()
{
    m_impl->retryLoad();
}

void QmlMobileMapPackage::emitLoadablePropertiesChanged()
{
    emit itemChanged();
    emit locatorTaskChanged();
    emit mapsChanged();
}

QmlEnums::LoadStatus QmlMobileMapPackage::loadStatus() const
{
    // The cast copies the number, so both enums must give the same state the same value.
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

QUrl QmlMobileMapPackage::path() const
{
    return QUrl::fromLocalFile(m_impl->path());
}

void QmlMobileMapPackage::setPath(const QUrl &path)
{
    // A refused call leaves before anything is touched, so the path, the core object and the
    // listed maps stay as they were.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_MAP(), "void QmlMobileMapPackage::setPath(const QUrl&)",
            QStringLiteral("Cannot set path on a MobileMapPackage after it's loaded")))
        return;
    // A URL without a scheme (a plain path given from QML) names a local file too.
    m_impl = std::make_shared<QGVImpl::MobileMapPackageImpl>(path.isLocalFile() ? path.toLocalFile()
            : path.scheme().isEmpty()                                           ? path.path()
                                                                                : QString());
    m_impl->setOuter(this);
    // The listed maps belong to the replaced package; without this, maps() would find the list
    // filled and go on returning them.
    m_maps.clear();
    wire();
    emit pathChanged();
}

QString QmlMobileMapPackage::version() const
{
    return m_impl->version();
}

QmlTerrikItem *QmlMobileMapPackage::item() const
{
    return QmlTerrikItemFactory::create(m_impl->item());
}

QmlLocatorTask *QmlMobileMapPackage::locatorTask() const
{
    const auto locator = m_impl->locatorTask();
    if (!locator)
        return nullptr;
    auto *task = new QmlLocatorTask(locator, nullptr);
    // The task has no parent, so the QML engine has to own it and collect it; each read makes
    // another one.
    QQmlEngine::setObjectOwnership(task, QQmlEngine::JavaScriptOwnership);
    return task;
}

QQmlListProperty<QmlMap> QmlMobileMapPackage::maps()
{
    // An empty list means not fetched yet, so reads before the maps are there ask the core again.
    // A package that has no maps is asked on each read.
    if (m_maps.isEmpty())
        m_maps = m_impl->maps();
    // The property points at the member list itself, which must therefore live as long as this
    // object. Only count and at are supplied, so QML cannot append or clear.
    return QQmlListProperty<QmlMap>(this, &m_maps, &QmlMap::listCount, &QmlMap::listAt);
}

QmlError *QmlMobileMapPackage::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}
