#pragma once

#include "Shape.h"
#include "VFile.h"

#include <QObject>
#include <QString>

class DbfFile;

// A shapefile set: the main file with its index, the attribute table (owned by the creator) and the
// projection file, all of one base name.
class Shapefile : public QObject
{
    Q_OBJECT

public:
    explicit Shapefile(DbfFile &dbfFile, QObject *parent = nullptr);
    ~Shapefile() override;

    bool open(const QString &path);
    void close();
    bool isOpen() const;

    bool readUserInfo();
    // The base name runs to the last full stop: city.roads.shp has city.roads.dbf.
    QString componentFilePath(const QString &extension) const;
    QString readComponentFile(const QString &extension) const;
    void readSpatialReference();
    // The SRID a projection file's text names; -1 when none.
    static int sridOf(const QString &text);

    int shapeOffset(int index);
    // The content length from the index, with the main file at the record; -1 when there is none.
    int seekShape(int index);

    DbfFile &m_DbfFile;
    VFile m_File;
    int m_Version = 0;
    Shape::ShapeType m_ShapeType = Shape::Null;
    ShapeRect m_Extent;
    QString m_SpatialReference;
    int m_Srid = -1;
};
