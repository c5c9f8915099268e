/*
 * Holds a raster function and its arguments for QML. A function's core is not edited when its path
 * or JSON changes: a new core is built, checked and then adopted, so failed input leaves the
 * current one in use. The objectChanged signal tells a raster using the function to fetch the new
 * core. Arguments have a separate wrapper around the object the core supplies, and what is set
 * there goes straight to it.
 */
#include "QmlRasterFunction.h"

#include "ErrorImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlRaster.h"
#include "RasterFunctionImpl.h"
#include "RasterImpl.h"
#include "TerrikRuntimeLogging.h"

QmlRasterFunctionArguments::QmlRasterFunctionArguments(QObject *parent)
    : QmlObject(parent)
{ }

QmlRasterFunctionArguments::QmlRasterFunctionArguments(
    const std::shared_ptr<QGVImpl::RasterFunctionArgumentsImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (m_impl)
        m_impl->setOuter(this);
}

QmlRasterFunctionArguments::~QmlRasterFunctionArguments() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRasterFunctionArguments::rtObjectImplSP() const
{
    return m_impl;
}

QStringList QmlRasterFunctionArguments::rasterNames() const
{
    return m_impl ? m_impl->rasterNames() : QStringList();
}

QStringList QmlRasterFunctionArguments::argumentNames() const
{
    return m_impl ? m_impl->argumentNames() : QStringList();
}

// Null is ignored, so it cannot clear a name. The raster's core is taken as it is at this call;
// nothing here follows a later swap.
void QmlRasterFunctionArguments::setRaster(const QString &rasterName, QmlRaster *raster)
{
    if (!raster)
        return;
    if (m_impl)
        m_impl->setRaster(rasterName, raster->rtRasterImplSP());
    emit rasterChanged();
}

void QmlRasterFunctionArguments::setArgument(const QString &name, const QString &value)
{
    if (m_impl)
        m_impl->setArgument(name, value);
}

QmlRasterFunction::QmlRasterFunction(QObject *parent)
    : QmlRasterFunction(std::make_shared<QGVImpl::RasterFunctionImpl>(), parent)
{ }

QmlRasterFunction::QmlRasterFunction(
    const std::shared_ptr<QGVImpl::RasterFunctionImpl> &impl, QObject *parent)
    : QmlObject(parent)
{
    adopt(impl);
}

QmlRasterFunction::~QmlRasterFunction() = default;

void QmlRasterFunction::adopt(const std::shared_ptr<QGVImpl::RasterFunctionImpl> &impl)
{
    m_impl = impl;
    if (m_impl)
        m_impl->setOuter(this);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlRasterFunction::rtObjectImplSP() const
{
    return m_impl;
}

QUrl QmlRasterFunction::path() const
{
    return m_impl ? QUrl::fromLocalFile(m_impl->path()) : QUrl();
}

void QmlRasterFunction::setPath(const QUrl &url)
{
    const QString path = url.toLocalFile();
    // The same path again returns here, so the template is not read a second time.
    if (m_impl && m_impl->path() == path)
        return;
    auto impl = std::make_shared<QGVImpl::RasterFunctionImpl>(path);
    // A template that gives no function leaves the current one in place (and any raster using it).
    if (!impl->isValid()) {
        // The two-argument form of arg fills both places in one pass, so a %2 inside the path
        // stays plain text.
        setRefusal(QML_RASTER(), "void QmlRasterFunction::setPath(const QUrl&)",
            QStringLiteral("Cannot read the raster function template %1: %2").arg(path, impl->readError()));
        return;
    }
    adopt(impl);
    QmlObject::connectSignals();
    emit pathChanged();
    // Must follow adopt, because a raster watching this signal fetches the core in its handler.
    emit objectChanged();
}

// A wrapper read before a core change keeps the old core's arguments, so read this again after
// objectChanged.
QmlRasterFunctionArguments *QmlRasterFunction::arguments() const
{
    return m_impl ? wrapperFor<QmlRasterFunctionArguments>(m_impl->arguments()) : nullptr;
}

void QmlRasterFunction::setJson(const QJsonValue &json)
{
    // JSON is taken only while the object is being instantiated; a later call logs, sets the error
    // and keeps the current core.
    if (!isInstantiating()) {
        qCDebug(QML_RASTER).noquote()
            << "Error:  Cannot change the json of a RasterFunction after it is instantiated";
        setError(std::make_shared<QGVImpl::ErrorImpl>(
            QStringLiteral("Error:  Cannot change the json of a RasterFunction after it is instantiated"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    auto impl = QGVImpl::RasterFunctionImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!impl) {
        setError(std::make_shared<QGVImpl::ErrorImpl>(QStringLiteral("The JSON gives no raster function"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    adopt(impl);
    emit objectChanged();
}
