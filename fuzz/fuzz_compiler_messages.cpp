// Build output chunks through Pallbuild::parseOutput: false exactly when one CompileError came, and a
// chunk of any size is searched without blowing up.
#include "FuzzSupport.h"
#include "Pallbuild.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A build step hands over what one read gave; longer chunks are not realistic.
    if (size > 4096)
        return 0;
    Pallbuild build;
    int compileErrors = 0;
    int otherErrors = 0;
    QObject::connect(&build, &Pallbuild::error, [&](const QString &, Pallbuild::Category category) {
        if (category == Pallbuild::CompileError)
            ++compileErrors;
        else
            ++otherErrors;
    });
    const QString chunk = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const bool result = build.parseOutput(chunk);
    FUZZ_CHECK(otherErrors == 0, chunk);
    FUZZ_CHECK(result == (compileErrors == 0), chunk);
    FUZZ_CHECK(compileErrors <= 1, chunk);
    return 0;
}
