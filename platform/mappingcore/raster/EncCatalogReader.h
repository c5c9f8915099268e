#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace QGVImpl {

// One CATD record of an exchange set's catalogue.
struct EncCatalogEntry
{
    // Relative to the catalogue's folder, with "/" between folders (the file writes "\").
    QString file;
    QString longName;
    QString volume;
    QString implementation;
    bool hasBounds = false;
    double south = 0, west = 0, north = 0, east = 0;
    QString comment;
};

// Reads a CATALOG.031 file: an ISO/IEC 8211 file whose data records hold CATD fields. Our own reader of the
// parts of ISO 8211 catalogues use: the leader and directory of every record, the data descriptive
// record's field definitions (labels and format controls: A, I, R, S with or without widths, b1n/b2n
// binary, repeat counts) and the CATD fields of the data records. Files over 16 MiB, more than 100,000
// records, broken leaders or directories and fields that leave their record are refused.
class EncCatalogReader
{
public:
    static constexpr int MaximumBytes = 16 * 1024 * 1024;
    static constexpr int MaximumRecords = 100000;

    EncCatalogReader() = delete;

    // False with the reason in error.
    static bool read(const QByteArray &bytes, QVector<EncCatalogEntry> *entries, QString *error);

    // GDAL's chart driver sizes a table by the largest object class number (FRID's OBJL) a cell names, so a
    // forged number asks it for gigabytes. True when every number lies in 0-65535, the two bytes the format
    // gives it; false with the reason otherwise, or when the cell is no ISO 8211 file this reader walks.
    static bool checkCellClasses(const QByteArray &bytes, QString *error);
};

} // namespace QGVImpl
