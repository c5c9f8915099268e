/*
 * Reads a shapefile's metadata from XML into an object and loads the thumbnail image it names.
 * read checks the file and its size and passes the bytes to parse, which walks the document once
 * with a stack of open elements, so that a text is judged by the element around it. The thumbnail
 * name becomes a path only after the whole document was read without error. thumbnail decodes the
 * image from that path anew on each call.
 */
#include "ShapefileInfoImpl.h"
#include "FileUtility.h"
#include "XmlEntityBound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>

namespace QGVImpl {

namespace {

const QString shapefileInfoGmd = QStringLiteral("http://www.isotc211.org/2005/gmd");
const QString shapefileInfoGco = QStringLiteral("http://www.isotc211.org/2005/gco");
// Metadata is a few kilobytes; a larger file is not read.
constexpr qint64 shapefileInfoMaxBytes = 8 * 1024 * 1024;
// An image of the folder but too large to be a thumbnail is not decoded.
constexpr int shapefileInfoMaxPixels = 64 * 1024 * 1024;

} // namespace

ShapefileInfoImpl::ShapefileInfoImpl() = default;

ShapefileInfoImpl::~ShapefileInfoImpl() = default;

std::shared_ptr<ShapefileInfoImpl> ShapefileInfoImpl::read(
    const QString &xmlPath, const QString &shapefileFolder)
{
    QFile file(xmlPath);
    // The size is asked of the file system before the file is opened, so an oversized file is
    // turned away without reading a byte.
    if (!QFileInfo(xmlPath).isFile() || file.size() > shapefileInfoMaxBytes
        || !file.open(QIODevice::ReadOnly))
        return nullptr;
    return parse(FileUtility::readAtMost(file, shapefileInfoMaxBytes), shapefileFolder);
}

std::shared_ptr<ShapefileInfoImpl> ShapefileInfoImpl::parse(
    const QByteArray &xml, const QString &shapefileFolder)
{
    // Entities beyond the total bound: no metadata, as for a document that cannot be read.
    if (!XmlEntityBound::check(xml).isEmpty())
        return nullptr;
    auto info = std::make_shared<ShapefileInfoImpl>();
    QXmlStreamReader reader(xml);
    // Local names of the gmd elements open around the current one.
    QStringList open;
    QString thumbnailName;
    bool any = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            any = true;
            if (reader.namespaceUri() == shapefileInfoGmd) {
                open.append(reader.name().toString());
                continue;
            }
            if (reader.namespaceUri() != shapefileInfoGco || reader.name() != QLatin1String("CharacterString")
                || open.isEmpty()) {
                // An unnamed entry keeps the stack in step, as each end element pops one. It also
                // hides the outer name: a text inside a foreign element within gmd:abstract has an
                // empty parent and is not taken.
                open.append(QString());
                continue;
            }
            const QString parent = open.constLast();
            // This reads on past the matching end tag, so CharacterString is not pushed above and
            // its end must not reach the pop below.
            const QString value = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            // For fileName the entry before the parent counts too: the stack has to end in
            // MD_BrowseGraphic, fileName. Keywords are gathered with duplicates kept.
            if (parent == QLatin1String("abstract") && info->m_description.isNull())
                info->m_description = value;
            else if (parent == QLatin1String("purpose") && info->m_summary.isNull())
                info->m_summary = value;
            else if (parent == QLatin1String("credit") && info->m_credits.isNull())
                info->m_credits = value;
            else if (parent == QLatin1String("otherConstraints") && info->m_copyrightText.isNull())
                info->m_copyrightText = value;
            else if (parent == QLatin1String("keyword") && !value.isEmpty())
                info->m_tags.append(value);
            else if (parent == QLatin1String("fileName") && open.size() >= 2
                && open.at(open.size() - 2) == QLatin1String("MD_BrowseGraphic") && thumbnailName.isNull())
                thumbnailName = value;
        } else if (reader.isEndElement() && !open.isEmpty()) {
            open.removeLast();
        }
    }
    // An error late in the document discards the fields already collected.
    if (reader.hasError() || !any)
        return nullptr;

    // Only a file of the shapefile's own folder, named without any path.
    if (!thumbnailName.isEmpty() && !thumbnailName.contains(QLatin1Char('/'))
        && !thumbnailName.contains(QLatin1Char('\\')) && thumbnailName != QLatin1String("..")
        && thumbnailName != QLatin1String(".") && !shapefileFolder.isEmpty()) {
        const QDir folder(shapefileFolder);
        const QFileInfo image(folder.filePath(thumbnailName));
        // Both sides are canonical, so a shapefile folder that is itself reached through a link
        // still matches.
        if (image.isFile() && QFileInfo(image.canonicalFilePath()).absolutePath() == folder.canonicalPath())
            info->m_thumbnailPath = image.canonicalFilePath();
    }
    return info;
}

QImage ShapefileInfoImpl::thumbnail() const
{
    if (m_thumbnailPath.isEmpty())
        return QImage();
    QImageReader reader(m_thumbnailPath);
    const QSize size = reader.size();
    // Widened to 64 bits before multiplying, as 50000 by 50000 is past the range of int. An image
    // of 8192 by 8192 is exactly at the limit and is still decoded.
    if (size.isValid() && qint64(size.width()) * size.height() > shapefileInfoMaxPixels)
        return QImage();
    return reader.read();
}

} // namespace QGVImpl
