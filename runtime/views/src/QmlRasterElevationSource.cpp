/*
 * Converts between the file URLs that QML uses and the plain paths that the implementation stores.
 * The implementation holds the one copy of the list: the setter writes paths into it and the
 * getter rebuilds URLs from it. Changes are accepted until the source has loaded, after which the
 * setter refuses them.
 */
#include "QmlRasterElevationSource.h"

#include "EnvelopeImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "RasterElevationSourceImpl.h"

#include <QUrl>

namespace {

// A file URL's local path; a URL without a scheme (a plain path from QML) is a path already.
QString rasterElevationPathOf(const QVariant &value)
{
    // A value that cannot be converted gives an empty URL and so ends up as an empty path.
    const QUrl url = value.toUrl();
    if (url.isLocalFile())
        return url.toLocalFile();
    // With no scheme, "dem/a.tif" is returned as "dem/a.tif"; with a scheme other than file,
    // "qrc:/a.tif" keeps its whole text.
    return url.scheme().isEmpty() ? url.path() : url.toString();
}

} // namespace

QmlRasterElevationSource::QmlRasterElevationSource(QObject *parent)
    : QmlElevationSource(std::make_shared<QGVImpl::RasterElevationSourceImpl>(), parent)
{ }

QmlRasterElevationSource::QmlRasterElevationSource(
    const std::shared_ptr<QGVImpl::ElevationSourceImpl> &impl, QObject *parent)
    : QmlElevationSource(impl, parent)
{ }

QmlRasterElevationSource::~QmlRasterElevationSource() = default;

QGVImpl::RasterElevationSourceImpl *QmlRasterElevationSource::rtRasterElevationSourceImpl() const
{
    return rtRasterElevationSourceImplSP().get();
}

std::shared_ptr<QGVImpl::RasterElevationSourceImpl>
QmlRasterElevationSource::rtRasterElevationSourceImplSP() const
{
    // The cast is not checked at run time, so the implementation given to the constructor must be
    // a raster one.
    return std::static_pointer_cast<QGVImpl::RasterElevationSourceImpl>(rtElevationSourceImplSP());
}

void QmlRasterElevationSource::emitLoadablePropertiesChanged()
{
    QmlElevationSource::emitLoadablePropertiesChanged();
    emit fullExtentChanged();
}

QVariantList QmlRasterElevationSource::fileUrls() const
{
    QVariantList urls;
    for (const QString &path : rtRasterElevationSourceImpl()->filePaths())
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void QmlRasterElevationSource::setFileUrls(const QVariantList &urls)
{
    // Tested before the comparison, so even an unchanged list is refused after loading.
    if (refuseWhenLoaded("void QmlRasterElevationSource::setFileUrls(const QVariantList&)",
            QStringLiteral("Cannot set fileUrls on a raster elevation source after it's loaded")))
        return;
    QStringList paths;
    for (const QVariant &url : urls)
        paths.append(rasterElevationPathOf(url));
    if (paths == rtRasterElevationSourceImpl()->filePaths())
        return;
    rtRasterElevationSourceImpl()->setFilePaths(paths);
    emit fileUrlsChanged();
}

QmlEnvelope *QmlRasterElevationSource::fullExtent() const
{
    return javaScriptOwned<QmlEnvelope>(rtRasterElevationSourceImpl()->fullExtent());
}
