/*
 * Represents a file-based raster in QML around one shared core object, m_impl, which may be null.
 * The constructor and replaceRasterImpl both register the wrapper with the core and then reconnect
 * its load signals, so the wrapper follows the core it currently holds. The raster also watches
 * its raster function, since that function can replace its own core and the raster must then take
 * the new one.
 */
#include "QmlRaster.h"

#include "ErrorImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRasterFunction.h"
#include "RasterFunctionImpl.h"
#include "RasterImpl.h"
#include "TerrikRuntimeLogging.h"

QmlRaster::QmlRaster(QObject *parent)
    : QmlRaster(std::make_shared<QGVImpl::RasterImpl>(), parent)
{ }

QmlRaster::QmlRaster(const std::shared_ptr<QGVImpl::RasterImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (m_impl)
        m_impl->setOuter(this);
    connectSignals();
}

QmlRaster::~QmlRaster() = default;

void QmlRaster::connectSignals()
{
    QmlLoadableHelper::reconnectLoadableSignals(m_loadConnections, this, m_impl.get());
    QmlObject::connectSignals();
}

void QmlRaster::replaceRasterImpl(const std::shared_ptr<QGVImpl::RasterImpl> &impl)
{
    if (!impl)
        return;
    m_impl = impl;
    m_impl->setOuter(this);
    connectSignals();
    // Emitted last, so handlers see a wrapper that already holds the new core and follows its load
    // signals.
    emit objectChanged();
}

void QmlRaster::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlRaster::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlRaster::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

// Goes through the virtual rtRasterImpl, so a subclass that overrides it decides what this
// returns.
const QGVImpl::ObjectImpl *QmlRaster::rtObject() const
{
    return rtRasterImpl();
}

QGVImpl::ObjectImpl *QmlRaster::rtObject()
{
    return rtRasterImpl();
}

// The status is cast by number, so the core and QML enums must keep the same numbering.
QmlEnums::LoadStatus QmlRaster::loadStatus() const
{
    return m_impl ? QmlEnums::LoadStatus(m_impl->loadStatus()) : QmlEnums::LoadStatus::LoadStatusUnknown;
}

void QmlRaster::emitLoadablePropertiesChanged() { }

std::shared_ptr<QGVImpl::ObjectImpl> QmlRaster::rtObjectImplSP() const
{
    return m_impl;
}

QUrl QmlRaster::path() const
{
    return m_impl ? QUrl::fromLocalFile(m_impl->path()) : QUrl();
}

void QmlRaster::setPath(const QUrl &url)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_RASTER(), "void QmlRaster::setPath(const QUrl&)",
            QStringLiteral("Cannot set path on a raster after it's loaded")))
        return;
    // toLocalFile gives an empty string for a URL that is not a local file.
    const QString path = url.toLocalFile();
    if (!m_impl || m_impl->path() == path)
        return;
    m_impl->setPath(path);
    emit pathChanged();
}

QmlRasterFunction *QmlRaster::rasterFunction() const
{
    return m_impl ? wrapperFor<QmlRasterFunction>(m_impl->rasterFunction()) : nullptr;
}

void QmlRaster::setRasterFunction(QmlRasterFunction *function)
{
    if (!function)
        return;
    // Without this, a function set earlier would still write its core here: after setting A and
    // then B, a new path on A would put A back.
    disconnect(m_functionWatch);
    // The function is the sender, so it is alive whenever the lambda runs, and the connection ends
    // with either object.
    m_functionWatch = connect(function, &QmlObject::objectChanged, this, [this, function] {
        if (m_impl)
            m_impl->setRasterFunction(function->rtRasterFunctionImplSP());
        emit rasterFunctionChanged();
    });
    if (m_impl)
        m_impl->setRasterFunction(function->rtRasterFunctionImplSP());
    emit rasterFunctionChanged();
}

QmlEnums::RasterType QmlRaster::rasterType() const
{
    return m_impl ? QmlEnums::RasterType(m_impl->rasterType()) : QmlEnums::RasterType::RasterTypeUnknown;
}

QmlError *QmlRaster::loadError() const
{
    if (!m_impl || !m_impl->loadError())
        return nullptr;
    // Each read makes a new parentless QmlError, so two reads give different pointers for the same
    // error.
    return javaScriptOwned(new QmlError(m_impl->loadError(), nullptr));
}

QQmlListProperty<QObject> QmlRaster::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlRaster::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlRaster::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    if (!object)
        return;
    auto *raster = qobject_cast<QmlRaster *>(list->object);
    if (raster) {
        if (auto *function = qobject_cast<QmlRasterFunction *>(object))
            raster->setRasterFunction(function);
    }
    QmlObject::objectAppend(list, object);
}
