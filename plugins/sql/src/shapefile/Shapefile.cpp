/*
 * Opens a set of files that share a base name and keeps what their headers say. open runs in
 * order: m_File takes the main file and its index, readUserInfo checks the header and fills
 * version, shape type and extent, m_DbfFile takes the attribute table, and readSpatialReference
 * derives the SRID from the projection text. A missing projection file does not fail the open; it
 * leaves the text empty and the SRID at -1. Afterwards shapeOffset and seekShape find records
 * through the index.
 */
#include "Shapefile.h"

#include "DbfFile.h"
#include "PermissionUtility.h"
#include "SqlUtility.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

Shapefile::Shapefile(DbfFile &dbfFile, QObject *parent)
    : QObject(parent)
    , m_DbfFile(dbfFile)
{ }

Shapefile::~Shapefile()
{
    // m_DbfFile is a reference to the creator's object, so only the main file and its index are
    // closed here.
    m_File.close();
    m_File.m_IndexFile.close();
}

bool Shapefile::open(const QString &path)
{
    if (!PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, path)) {
        SqlUtility::info(this,
            { QStringLiteral("bool Shapefile::open(const QString&)"),
                QStringLiteral("PermissionUtility::READ_EXTERNAL_STORAGE"), QStringLiteral(" false") });
    }
    if (!m_File.openFile(path) || !readUserInfo())
        return false;
    if (!m_DbfFile.open(componentFilePath(QStringLiteral("dbf"))))
        return false;
    readSpatialReference();
    return true;
}

void Shapefile::close()
{
    m_File.close();
    m_DbfFile.close();
}

bool Shapefile::isOpen() const
{
    return m_File.isOpen() && m_DbfFile.m_File.isOpen();
}

bool Shapefile::readUserInfo()
{
    if (m_File.m_FileCode != 9994)
        return false;
    // m_Header starts at file byte 28, so the version is at byte 28, the shape type at 32 and the
    // extent at 36; these are little-endian whatever m_ByteOrder says.
    const char *header = m_File.m_Header.constData();
    m_Version = qFromLittleEndian<qint32>(header);
    if (m_Version != 1000)
        return false;
    m_ShapeType = qFromLittleEndian<qint32>(header + 4);
    if (!Shape::isValidShapeType(m_ShapeType))
        return false;
    m_Extent = ShapeRect(Shape::pointType(m_ShapeType));
    m_Extent.readZM(header + 8);
    return true;
}

QString Shapefile::componentFilePath(const QString &extension) const
{
    const QFileInfo info(m_File.fileName());
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.');
    const QString path = base + extension;
    // A set named in capitals throughout (NAME.SHP, NAME.DBF) opens too.
    const QString suffix = info.suffix();
    // For ROADS.SHP and dbf, ROADS.dbf is preferred, and ROADS.DBF is returned only if the first
    // is missing and the second exists.
    if (!suffix.isEmpty() && suffix == suffix.toUpper() && !QFileInfo::exists(path)
        && QFileInfo::exists(base + extension.toUpper()))
        return base + extension.toUpper();
    return path;
}

QString Shapefile::readComponentFile(const QString &extension) const
{
    QFile file(componentFilePath(extension));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), nul < 0 ? bytes.size() : nul);
}

int Shapefile::sridOf(const QString &text)
{
    static const QRegularExpression geographic(
        QStringLiteral("^GEOGCS\\[\"(GCS_WGS_1984|WGS 84)\""), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mercator(
        QStringLiteral("^PROJCS\\[\"(WGS_1984_Web_Mercator_Auxiliary_Sphere|WGS 84 / Pseudo-Mercator)\""),
        QRegularExpression::CaseInsensitiveOption);
    if (text.isEmpty())
        return -1;
    if (geographic.match(text).hasMatch())
        return 4326;
    if (mercator.match(text).hasMatch())
        return 3857;
    // Any other text must be a bare number: "4326" with a line end gives 4326, an unlisted
    // projection text gives -1.
    bool ok = false;
    const int srid = text.trimmed().toInt(&ok);
    return ok ? srid : -1;
}

void Shapefile::readSpatialReference()
{
    m_SpatialReference = readComponentFile(QStringLiteral("prj"));
    m_Srid = sridOf(m_SpatialReference);
}

int Shapefile::shapeOffset(int index)
{
    VFile::IndexRecord record;
    return m_File.readIndexRecord(index, record) ? record.offset : -1;
}

int Shapefile::seekShape(int index)
{
    VFile::IndexRecord record;
    if (!m_File.readIndexRecord(index, record))
        return -1;
    // The offset is that of the record's 8-byte header, which the returned length does not count.
    m_File.seek(record.offset);
    return record.length;
}
