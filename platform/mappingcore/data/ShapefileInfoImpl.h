#pragma once

#include "ObjectImpl.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

// A shapefile's metadata, read from the ISO 19139 XML beside it ("<name>.shp.xml"): description from
// gmd:abstract, summary from gmd:purpose, credits from gmd:credit, copyright from gmd:otherConstraints (each
// its first gco:CharacterString), tags from every gmd:keyword. The thumbnail is the image that
// gmd:MD_BrowseGraphic/gmd:fileName names, taken only from the shapefile's own folder: a name that leads
// elsewhere (a path, "..", a link out of the folder) or a network URL gives no thumbnail.
class ShapefileInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ShapefileInfoImpl();
    ~ShapefileInfoImpl() override;

    // Null when the file does not exist or is not readable metadata XML.
    static std::shared_ptr<ShapefileInfoImpl> read(const QString &xmlPath, const QString &shapefileFolder);
    // As read, over the XML text itself.
    static std::shared_ptr<ShapefileInfoImpl> parse(const QByteArray &xml, const QString &shapefileFolder);

    QString copyrightText() const { return m_copyrightText; }
    QString credits() const { return m_credits; }
    QString description() const { return m_description; }
    QString summary() const { return m_summary; }
    QStringList tags() const { return m_tags; }
    // The path of the thumbnail image in the shapefile's folder; empty for none.
    QString thumbnailPath() const { return m_thumbnailPath; }
    // The thumbnail read from its file, a null image for none or an unreadable one.
    QImage thumbnail() const;

private:
    QString m_copyrightText;
    QString m_credits;
    QString m_description;
    QString m_summary;
    QStringList m_tags;
    QString m_thumbnailPath;
};

} // namespace QGVImpl
