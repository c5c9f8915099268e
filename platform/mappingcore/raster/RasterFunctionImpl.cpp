/*
 * Turns a JSON template into a raster function: a function name, the names of its input rasters
 * and its other arguments with default values as text. Reading from a file and parsing given text
 * both end in readTemplate, which stores the function and its arguments together once all checks
 * have passed, so a refused template sets neither. Callers then fill the arguments object by name,
 * and RasterImpl::loadContent reads it in the template's order when a raster loads.
 */
#include "RasterFunctionImpl.h"
#include "FileUtility.h"

#include "RasterImpl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace QGVImpl {

RasterFunctionArgumentsImpl::RasterFunctionArgumentsImpl(
    const QStringList &rasterNames, const QList<QPair<QString, QString>> &arguments)
    : m_rasterNames(rasterNames)
    , m_arguments(arguments)
{ }

RasterFunctionArgumentsImpl::~RasterFunctionArgumentsImpl() = default;

QStringList RasterFunctionArgumentsImpl::argumentNames() const
{
    QStringList names;
    for (const auto &argument : m_arguments)
        names.append(argument.first);
    return names;
}

void RasterFunctionArgumentsImpl::setRaster(
    const QString &rasterName, const std::shared_ptr<RasterImpl> &raster)
{
    // A second raster under the same name replaces the first.
    if (m_rasterNames.contains(rasterName))
        m_rasters.insert(rasterName, raster);
}

void RasterFunctionArgumentsImpl::setArgument(const QString &name, const QString &value)
{
    for (auto &argument : m_arguments) {
        if (argument.first == name)
            argument.second = value;
    }
}

RasterFunctionImpl::RasterFunctionImpl() = default;

RasterFunctionImpl::RasterFunctionImpl(const QString &path)
    : m_path(path)
{
    QFile file(path);
    // Tested before opening, so that a missing path gets its own message instead of the one from
    // QFile.
    if (path.isEmpty()) {
        m_readError = QStringLiteral("no path");
    } else if (!file.open(QIODevice::ReadOnly)) {
        m_readError = file.errorString();
    } else if (file.size() > MaximumTemplateBytes) {
        m_readError = QStringLiteral("the template is larger than 1 MiB");
    } else {
        readTemplate(FileUtility::readAtMost(file, MaximumTemplateBytes + 1), &m_readError);
    }
}

RasterFunctionImpl::~RasterFunctionImpl() = default;

std::shared_ptr<RasterFunctionImpl> RasterFunctionImpl::fromJson(const QString &json)
{
    auto function = std::make_shared<RasterFunctionImpl>();
    QString error;
    const QByteArray bytes = json.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 600,000 two-byte letters make 1,200,000 bytes
    // and are refused against 1,048,576.
    if (bytes.size() > MaximumTemplateBytes || !function->readTemplate(bytes, &error))
        return nullptr;
    return function;
}

bool RasterFunctionImpl::readTemplate(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("the template is no JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    const QString function = object.value(QStringLiteral("function")).toString();
    if (function.isEmpty()) {
        *error = QStringLiteral("the template names no function");
        return false;
    }
    QStringList rasterNames;
    for (const QJsonValue &name : object.value(QStringLiteral("rasters")).toArray()) {
        // Names must differ because setRaster keys its hash by them: ["a", "a"] fails at the
        // second entry.
        if (!name.isString() || name.toString().isEmpty() || rasterNames.contains(name.toString())) {
            *error = QStringLiteral("the template's raster names are not distinct texts");
            return false;
        }
        rasterNames.append(name.toString());
    }
    if (rasterNames.isEmpty() || rasterNames.size() > MaximumInputs) {
        *error = QStringLiteral("the template needs 1 to %1 rasters").arg(MaximumInputs);
        return false;
    }
    QList<QPair<QString, QString>> arguments;
    const QJsonObject given = object.value(QStringLiteral("arguments")).toObject();
    // QJsonObject iterates in key order, so the arguments are kept sorted by name and not as the
    // template wrote them.
    for (auto it = given.begin(); it != given.end(); ++it) {
        const QJsonValue value = it.value();
        // Values become text here. 17 significant digits bring a double back exactly, so 0.1 is
        // kept as "0.10000000000000001"; a null, an array or an object leaves an empty text.
        const QString text = value.isString() ? value.toString()
            : value.isDouble()                ? QString::number(value.toDouble(), 'g', 17)
            : value.isBool()                  ? QString::fromLatin1(value.toBool() ? "true" : "false")
                                              : QString();
        arguments.append({ it.key(), text });
    }
    m_function = function;
    m_arguments = std::make_shared<RasterFunctionArgumentsImpl>(rasterNames, arguments);
    return true;
}

} // namespace QGVImpl
