// The build tool's reading of qmlimportscanner's answer: any text the kit's scanner prints, parsed as
// JSON where it is JSON, through the import flags of the rules library.
#include "FuzzMakeRules.h"

#include <QVariant>

#include <cstdint>

// Hands a script function to the rules engine at start-up, then passes it each input as text; the
// function returns an empty string when the flags are consistent, or else a description of the
// broken rule, which becomes the failure message.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text that is not JSON reaches importFlags as a plain string, and for that, as for an object
    // or number, no flag may be true. With an array, two true flags need exactly two hits.
    FuzzMakeRules::initialize(argc, argv, R"(
    function check(text) {
        var entries;
        try { entries = JSON.parse(text); } catch (e) { entries = text; }
        var hits = [];
        var flags = Rules.importFlags(entries, hits);
        var labels = Rules.importFlagLabels();
        if (Object.keys(flags).length !== labels.length)
            return "flag count";
        for (var i = 0; i < labels.length; ++i)
            if (typeof flags[labels[i]] !== "boolean")
                return "flag not a boolean: " + labels[i];
        var count = 0;
        for (var k in flags)
            if (flags[k])
                ++count;
        if (hits.length !== count)
            return "hits and flags differ";
        if (!Array.isArray(entries) && count !== 0)
            return "a flag from no list";
        return "";
    })");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QVariant problem;
    // The function is looked up by name at run time with QVariant argument and result, so renaming
    // check or changing its parameters shows up only here, as a failed call.
    if (!QMetaObject::invokeMethod(
            FuzzMakeRules::rulesObject(), "check", Q_RETURN_ARG(QVariant, problem), Q_ARG(QVariant, text)))
        FuzzMakeRules::fail("import_scanner_output", "check not callable");
    if (!problem.toString().isEmpty())
        FuzzMakeRules::fail("import_scanner_output", qPrintable(problem.toString()));
    return 0;
}
