// The mapping core's symbol JSON reader: whatever it reads, it writes back as JSON that reads as an equal
// symbol of the same kind; a clone is equal and another object; and every symbol it makes draws small
// swatches, alone and along a line.
#include "FuzzSupport.h"
#include "GeometryImpl.h"
#include "SymbolImpl.h"

#include <QColor>
#include <QCoreApplication>

#include <cstdint>

namespace {

std::shared_ptr<QGVImpl::GeometryImpl> s_line;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    s_line = QGVImpl::GeometryImpl::fromJson(
        QStringLiteral("{\"type\":\"polyline\",\"parts\":[[[0,0],[10,5],[20,-5]],[[3,3]]]}"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const auto symbol = QGVImpl::SymbolImpl::fromJson(text);
    if (!symbol)
        return 0;
    (void)symbol->unknownJson();
    (void)symbol->unsupportedJson();

    const QString json = symbol->toJson();
    const auto again = QGVImpl::SymbolImpl::fromJson(json);
    FUZZ_CHECK(again && again->symbolType() == symbol->symbolType(), json);
    FUZZ_CHECK(*again == symbol && *symbol == again, json);

    const auto copy = symbol->clone();
    FUZZ_CHECK(copy && copy != symbol && *copy == symbol, json);

    symbol->createSwatch(24, 16, 1.5f, QColor(Qt::white));
    symbol->createSwatch(s_line, 20, 20, QColor());
    // Delivers the swatches, so nothing piles up between inputs.
    QCoreApplication::sendPostedEvents();
    return 0;
}
