// Raster function templates in the mapping core's JSON: a template it takes has a function, one to sixteen
// distinct raster names and arguments whose values can be set; anything else gives no function.
#include "FuzzSupport.h"
#include "RasterFunctionImpl.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const auto function = QGVImpl::RasterFunctionImpl::fromJson(text);
    if (!function)
        return 0;
    FUZZ_CHECK(function->isValid() && !function->function().isEmpty(), text);
    const auto arguments = function->arguments();
    FUZZ_CHECK(arguments, text);
    const QStringList names = arguments->rasterNames();
    FUZZ_CHECK(!names.isEmpty() && names.size() <= QGVImpl::RasterFunctionImpl::MaximumInputs, text);
    QStringList distinct = names;
    FUZZ_CHECK(distinct.removeDuplicates() == 0, text);
    for (const QString &name : arguments->argumentNames())
        arguments->setArgument(name, QStringLiteral("1"));
    arguments->setRaster(names.first(), nullptr);
    return 0;
}
