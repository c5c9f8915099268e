/*
 * Works out the parts of an entry's path and its date from the stored path and record each time
 * they are asked for.
 */
#include "ZipFileInfo.h"

#include "ZipUtility.h"

#include <QFileInfo>

ZipFileInfo::ZipFileInfo(QObject *parent)
    : CorvalaObject(parent)
{ }

void ZipFileInfo::setFilePath(const QString &filePath, const unz_file_info64 &record)
{
    m_record = record;
    if (filePath == m_filePath)
        return;
    m_filePath = filePath;
    emit filePathChanged();
}

QString ZipFileInfo::path() const
{
    return QFileInfo(m_filePath).path();
}

QString ZipFileInfo::fileName() const
{
    return QFileInfo(m_filePath).fileName();
}

QString ZipFileInfo::suffix() const
{
    // Only the part after the last dot: "a.tar.gz" gives "gz".
    return QFileInfo(m_filePath).suffix();
}

QDateTime ZipFileInfo::lastModified() const
{
    return ZipUtility::toDateTime(m_record.tmu_date);
}
