#pragma once

#include "ObjectImpl.h"

#include <QString>

#include <limits>

namespace QGVImpl {

// Which rasters a mosaic dataset's addRasters takes: the files of inputDirectory that match filter
// (wildcards; empty: all), or each line of inputFile. The pixel size factors and the function template are
// kept for the caller; this core does not use them.
class AddRastersParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    AddRastersParametersImpl() = default;

    // 0: plain, 1: frame camera.
    virtual int addRastersParametersType() const { return 0; }

    QString filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    QString inputDirectory() const { return m_inputDirectory; }
    void setInputDirectory(const QString &directory) { m_inputDirectory = directory; }
    QString inputFile() const { return m_inputFile; }
    void setInputFile(const QString &file) { m_inputFile = file; }
    double maxPixelSizeFactor() const { return m_maxPixelSizeFactor; }
    void setMaxPixelSizeFactor(double factor) { m_maxPixelSizeFactor = factor; }
    double minPixelSizeFactor() const { return m_minPixelSizeFactor; }
    void setMinPixelSizeFactor(double factor) { m_minPixelSizeFactor = factor; }
    QString rasterFunctionTemplateFile() const { return m_rasterFunctionTemplateFile; }
    void setRasterFunctionTemplateFile(const QString &file) { m_rasterFunctionTemplateFile = file; }

private:
    QString m_filter;
    QString m_inputDirectory;
    QString m_inputFile;
    double m_maxPixelSizeFactor = std::numeric_limits<double>::quiet_NaN();
    double m_minPixelSizeFactor = std::numeric_limits<double>::quiet_NaN();
    QString m_rasterFunctionTemplateFile;
};

// Frame-camera imagery: kept, but this core cannot add such rasters (addRasters fails saying so).
class FrameCameraAddRastersParametersImpl : public AddRastersParametersImpl
{
    Q_OBJECT

public:
    FrameCameraAddRastersParametersImpl() = default;

    int addRastersParametersType() const override { return 1; }

    QString camerasFile() const { return m_camerasFile; }
    void setCamerasFile(const QString &file) { m_camerasFile = file; }
    QString framesFile() const { return m_framesFile; }
    void setFramesFile(const QString &file) { m_framesFile = file; }
    bool shareRasterInfo() const { return m_shareRasterInfo; }
    void setShareRasterInfo(bool share) { m_shareRasterInfo = share; }

private:
    QString m_camerasFile;
    QString m_framesFile;
    bool m_shareRasterInfo = false;
};

} // namespace QGVImpl
