// The web view's decoding of script results, as the platform's web view hands them over in JSON text,
// and their conversion into script values for the waiting function.
#include "JavaScriptResult.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QJSEngine *engine = nullptr;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "webview_result: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int qtArgc = 1;
    static char *qtArgv[] = { (*argc > 0 ? (*argv)[0] : const_cast<char *>("fuzz")), nullptr };
    new QCoreApplication(qtArgc, qtArgv);
    engine = new QJSEngine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QVariant result = QtWebViewPrivate::javaScriptResultFromJson(text);
    if (!result.isValid())
        fail("a result decoded into nothing");

    // Text that is a JSON document of its own decodes into that document's value.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isObject() && result.toMap() != document.object().toVariantMap())
        fail("an object decoded into something else");
    if (document.isArray() && result.toList() != document.array().toVariantList())
        fail("an array decoded into something else");

    const QJSValue value = engine->toScriptValue(result);
    if (value.isError())
        fail("a decoded result gave a script error");
    return 0;
}
