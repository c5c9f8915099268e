// A shapefile from outside: one input split at each "@@PART@@" into the .shp, .shx, .dbf, .prj and .shp.xml
// of one shapefile and the journal of an unfinished edit (missing parts are missing files), opened as the
// mapping core's shapefile table. It loads or fails to load, and a loaded one answers a feature query with
// and without a where clause, and its metadata and thumbnail, without failing. shapefile_seeds.sh makes the
// seeds with shapelib's tools.
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FuzzSupport.h"
#include "QueryParametersImpl.h"
#include "ShapefileFeatureTableImpl.h"
#include "ShapefileInfoImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstddef>
#include <cstdint>

namespace {

QCoreApplication *application = nullptr;
QTemporaryDir *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // QImage reads the thumbnail: a GUI application without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QGuiApplication(*argc, *argv);
    folder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    QList<QByteArray> parts;
    for (int from = 0;;) {
        const int at = input.indexOf("@@PART@@", from);
        parts.append(input.mid(from, at < 0 ? -1 : at - from));
        if (at < 0)
            break;
        from = at + 8;
    }
    const QString base = folder->filePath(QStringLiteral("fuzzed"));
    const QStringList files = { base + QStringLiteral(".shp"), base + QStringLiteral(".shx"),
        base + QStringLiteral(".dbf"), base + QStringLiteral(".prj"), base + QStringLiteral(".shp.xml"),
        folder->filePath(QStringLiteral(".fuzzed-edit.journal")) };
    for (int i = 0; i < files.size(); ++i) {
        QFile::remove(files.at(i));
        if (i < parts.size()) {
            QFile file(files.at(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(parts.at(i));
        }
    }

    auto table = std::make_shared<QGVImpl::ShapefileFeatureTableImpl>(base + QStringLiteral(".shp"));
    table->load();
    using Qelvo::TerrikRuntime::LoadStatus;
    FuzzSupport::runUntil([&]() { return table->loadStatus() != LoadStatus::LoadStatusLoading; });
    if (table->loadStatus() == LoadStatus::LoadStatusLoaded) {
        int done = 0;
        QObject::connect(table.get(), &QGVImpl::FeatureTableImpl::queryFeaturesCompleted,
            [&done](const QUuid &, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result) {
                if (result)
                    (void)result->iterator()->features();
                ++done;
            });
        auto parameters = std::make_shared<QGVImpl::QueryParametersImpl>();
        parameters->setWhereClause(QStringLiteral("fid > 1"));
        table->queryFeatures(std::make_shared<QGVImpl::QueryParametersImpl>());
        table->queryFeatures(parameters);
        FuzzSupport::runUntil([&]() { return done == 2; });
        if (const auto info = table->info())
            (void)info->thumbnail();
    }
    return 0;
}
