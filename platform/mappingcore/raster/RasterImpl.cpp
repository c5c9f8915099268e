/*
 * Loads a raster's cells on a pool thread and publishes them on the GUI thread. loadContent copies
 * the path, the table and the function's inputs, and the worker reads through GdalAccess from
 * these copies alone. The result comes back as a queued call to finishLoad, which sets content,
 * spatial reference and extent before it reports the end through done. A function whose inputs are
 * incomplete fails at once, without a worker.
 */
#include "RasterImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "RasterFunctionImpl.h"
#include "SpatialReferenceImpl.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace QGVImpl {

RasterImpl::RasterImpl() = default;

RasterImpl::RasterImpl(const QString &path)
    : m_path(path)
{ }

RasterImpl::~RasterImpl() = default;

void RasterImpl::loadContent(const LoadDone &done)
{
    // Everything the worker needs is copied now: the objects stay on the GUI thread.
    const QString path = m_path;
    const QString table = m_geoPackageTable;
    bool useFunction = false;
    RasterFunctionCall call;
    QString callError;
    if (m_rasterFunction) {
        useFunction = true;
        call.function = m_rasterFunction->function();
        const auto arguments = m_rasterFunction->arguments();
        bool ownPathUsed = false;
        // The order of the names decides which input gets the raster's own path, and it is used
        // once. With names a, b, c and a raster set for b alone, a takes the own path, b its
        // raster's path, and c makes the load fail.
        for (const QString &name : arguments ? arguments->rasterNames() : QStringList()) {
            const auto input = arguments->raster(name);
            if (input && !input->path().isEmpty()) {
                call.inputs.append(input->path());
            } else if (!ownPathUsed && !path.isEmpty()) {
                call.inputs.append(path);
                ownPathUsed = true;
            } else if (callError.isEmpty()) {
                callError = QStringLiteral("the raster function's input %1 has no raster").arg(name);
            }
        }
        if (arguments)
            call.arguments = arguments->arguments();
        // A function without a template has no arguments, so the loop above finds nothing to
        // complain about and this test has to supply the error.
        if (!m_rasterFunction->isValid())
            callError = QStringLiteral("the raster function has no template");
    }
    if (!callError.isEmpty())
        return finishLoad(done, nullptr, callError);

    QPointer<RasterImpl> self(this);
    // The worker only carries self along. It is tested inside the queued call, on the thread the
    // raster lives on, so it cannot vanish between the test and the use.
    QThreadPool::globalInstance()->start([self, path, table, useFunction, call, done] {
        auto content = std::make_shared<RasterContent>();
        QString error;
        // A function wins over a GeoPackage table; the table is read only when no function is set.
        const bool ok = useFunction ? GdalAccess::read(call, content.get(), &error)
            : table.isEmpty()       ? GdalAccess::read(path, content.get(), &error)
                                    : GdalAccess::readGeoPackageTable(path, table, content.get(), &error);
        // Back on the GUI thread; a raster gone by then drops the result.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, done, content, error, ok] {
                if (self)
                    self->finishLoad(done, ok ? content : nullptr, error);
            },
            Qt::QueuedConnection);
    });
}

void RasterImpl::finishLoad(
    const LoadDone &done, const std::shared_ptr<RasterContent> &content, const QString &error)
{
    // A failed load returns before the members are touched, so content, extent and reference from
    // an earlier load stay.
    if (!content) {
        // The function's own message stands as it is; everything else names the raster.
        const QString message = error.startsWith(QLatin1String("Raster function not supported"))
            ? error
            : QStringLiteral("Failed to load the raster %1: %2").arg(m_path, error);
        done(std::make_shared<ErrorImpl>(
            message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
        return;
    }
    m_content = content;
    m_spatialReference
        = content->wkt.isEmpty() ? nullptr : std::make_shared<SpatialReferenceImpl>(content->wkt);
    const auto &t = content->geoTransform;
    // Corners of the cell grid; rotation terms widen the box to hold them all.
    double xs[4];
    double ys[4];
    const int corners[4][2]
        = { { 0, 0 }, { content->width, 0 }, { 0, content->height }, { content->width, content->height } };
    // For example, the geotransform {100, 2, 0, 50, 0, -2} with 10 by 5 cells gives x from 100 to
    // 120 and y from 50 down to 40, hence the extent (100, 40, 120, 50).
    for (int i = 0; i < 4; ++i) {
        xs[i] = t[0] + corners[i][0] * t[1] + corners[i][1] * t[2];
        ys[i] = t[3] + corners[i][0] * t[4] + corners[i][1] * t[5];
    }
    m_extent = std::make_shared<EnvelopeImpl>(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
        *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4), m_spatialReference);
    // Called last, because the receiver may read the extent and the reference straight away, as
    // RasterLayerImpl does.
    done(nullptr);
}

} // namespace QGVImpl
