#pragma once

#include "ObjectImpl.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class RasterImpl;

// The inputs of a raster function: its rasters by name and its other arguments' values (their defaults
// until set). Names that the function does not have are ignored.
class RasterFunctionArgumentsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RasterFunctionArgumentsImpl(
        const QStringList &rasterNames, const QList<QPair<QString, QString>> &arguments);
    ~RasterFunctionArgumentsImpl() override;

    QStringList rasterNames() const { return m_rasterNames; }
    QStringList argumentNames() const;
    void setRaster(const QString &rasterName, const std::shared_ptr<RasterImpl> &raster);
    void setArgument(const QString &name, const QString &value);

    // Null for a name without a raster.
    std::shared_ptr<RasterImpl> raster(const QString &rasterName) const
    {
        return m_rasters.value(rasterName);
    }
    QList<QPair<QString, QString>> arguments() const { return m_arguments; }

private:
    QStringList m_rasterNames;
    QList<QPair<QString, QString>> m_arguments;
    QHash<QString, std::shared_ptr<RasterImpl>> m_rasters;
};

// A raster function template in the core's own JSON:
//   {"function": <a GDAL pixel function: sum, diff, mul, div, inv, sqrt, log10, dB, dB2amp, dB2pow, pow,
//                 mod, scale or replace_nodata>,
//    "rasters": [input names, at least one, at most 16],
//    "arguments": {name: default value as text, ...}}
// read from a file (at most 1 MiB) or given as text. A template that is not such an object gives no function.
// Whether the function is one this core can apply is checked when a raster loads through it.
class RasterFunctionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static constexpr qint64 MaximumTemplateBytes = 1024 * 1024;
    static constexpr int MaximumInputs = 16;

    RasterFunctionImpl();
    // Reads the template at path; isValid() tells whether it gave a function.
    explicit RasterFunctionImpl(const QString &path);
    ~RasterFunctionImpl() override;

    // Null unless the text is a template.
    static std::shared_ptr<RasterFunctionImpl> fromJson(const QString &json);

    bool isValid() const { return !m_function.isEmpty(); }
    // Why the template at path gave no function; empty otherwise.
    QString readError() const { return m_readError; }
    QString path() const { return m_path; }
    QString function() const { return m_function; }
    // Never null for a valid function.
    std::shared_ptr<RasterFunctionArgumentsImpl> arguments() const { return m_arguments; }

private:
    bool readTemplate(const QByteArray &json, QString *error);

    QString m_path;
    QString m_function;
    QString m_readError;
    std::shared_ptr<RasterFunctionArgumentsImpl> m_arguments;
};

} // namespace QGVImpl
