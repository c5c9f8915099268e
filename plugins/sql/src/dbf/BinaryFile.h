#pragma once

#include <QFile>

// The file under the dBASE and shapefile readers.
class BinaryFile : public QFile
{
    Q_OBJECT

public:
    using QFile::QFile;
};
