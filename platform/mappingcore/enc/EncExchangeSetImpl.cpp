/*
 * Turns catalogue files into a list of chart datasets. loadContent() checks and reads each path in
 * turn and hands the bytes to readCatalogue(), which appends datasets and warnings to lists shared
 * by all catalogues of the load. The members are replaced only after the last catalogue has been
 * read, so a failed load leaves the earlier results in place and drops the warnings gathered so
 * far.
 */
#include "EncExchangeSetImpl.h"

#include "EncCatalogReader.h"
#include "EncDatasetImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GdalAccess.h"
#include "SpatialReferenceImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtendedErrorType;

EncExchangeSetImpl::EncExchangeSetImpl() = default;

EncExchangeSetImpl::~EncExchangeSetImpl() = default;

bool EncExchangeSetImpl::readCatalogue(const QByteArray &bytes, const QString &folder,
    QList<std::shared_ptr<EncDatasetImpl>> *datasets, QString *readme, QStringList *warnings, QString *error)
{
    QVector<EncCatalogEntry> entries;
    if (!EncCatalogReader::read(bytes, &entries, error))
        return false;
    // Made absolute and clean so that it can be compared as a prefix with the cleaned entry paths
    // below.
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    for (const EncCatalogEntry &entry : qAsConst(entries)) {
        const QString path = QDir::cleanPath(root + QLatin1Char('/') + entry.file);
        // The slash after root keeps out sibling folders: with root /charts/set, the entry
        // ../set2/a.000 cleans to /charts/set2/a.000, which starts with /charts/set but not with
        // /charts/set/.
        if (QDir::isAbsolutePath(entry.file) || !path.startsWith(root + QLatin1Char('/'))) {
            warnings->append(
                QStringLiteral("The catalogue names a file outside its folder: %1").arg(entry.file));
            continue;
        }
        const QString fileName = QFileInfo(path).fileName();
        if (fileName.compare(QLatin1String("README.TXT"), Qt::CaseInsensitive) == 0) {
            *readme = path;
            continue;
        }
        // Other entries, such as a .001 file, are skipped without a warning.
        if (!fileName.endsWith(QLatin1String(".000"), Qt::CaseInsensitive))
            continue;
        EncDatasetImpl::Description description;
        // Cuts only the last suffix, so AB.CD.000 is named AB.CD.
        description.name = QFileInfo(path).completeBaseName();
        description.volumeName = entry.volume;
        description.description = entry.comment;
        description.path = path;
        ChartContent cell;
        QString cellError;
        // Opening the cell serves two ends: success makes the dataset authorized, and the extent
        // read here stands in when the catalogue gives no bounds.
        description.authorized = GdalAccess::readChartCellExtent(path, &cell, &cellError);
        if (!description.authorized)
            warnings->append(
                QStringLiteral("The chart cell %1 cannot be opened: %2").arg(entry.file, cellError));
        // With neither bounds nor a cell extent, the dataset's extent stays null.
        if (entry.hasBounds)
            description.extent = std::make_shared<EnvelopeImpl>(
                entry.west, entry.south, entry.east, entry.north, SpatialReferenceImpl::wgs84());
        else if (cell.hasExtent)
            description.extent = std::make_shared<EnvelopeImpl>(
                cell.xMin, cell.yMin, cell.xMax, cell.yMax, SpatialReferenceImpl::wgs84());
        datasets->append(std::make_shared<EncDatasetImpl>(description));
    }
    return true;
}

void EncExchangeSetImpl::loadContent(const LoadDone &done)
{
    const auto fail = [&done](const QString &message, const QString &details = QString()) {
        done(std::make_shared<ErrorImpl>(message, ExtendedErrorType::ExtendedErrorTypeFileIOError, details));
    };
    if (m_paths.isEmpty()) {
        fail(QStringLiteral("The exchange set has no catalogue paths"));
        return;
    }
    QList<std::shared_ptr<EncDatasetImpl>> datasets;
    QString readme;
    QStringList warnings;
    for (const QString &path : qAsConst(m_paths)) {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("File not found: %1").arg(path));
            return;
        }
        // Checked before readAll(), so that an oversized file is never brought into memory.
        if (file.size() > EncCatalogReader::MaximumBytes) {
            fail(QStringLiteral("Cannot read the catalogue %1").arg(path),
                QStringLiteral("the catalogue is larger than this core reads"));
            return;
        }
        QString error;
        if (!readCatalogue(
                file.readAll(), QFileInfo(path).absolutePath(), &datasets, &readme, &warnings, &error)) {
            fail(QStringLiteral("Cannot read the catalogue %1").arg(path), error);
            return;
        }
    }
    // Assigned before the warnings go out, so that a slot on errorOccurred already sees the new
    // datasets and readme.
    m_datasets = datasets;
    m_readme = readme;
    for (const QString &warning : qAsConst(warnings))
        emit errorOccurred(
            std::make_shared<ErrorImpl>(warning, ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
    done(nullptr);
}

} // namespace QGVImpl
