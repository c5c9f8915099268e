// Response bodies as the request decodes them by type, and the masking of the texts, URLs and maps that
// come back from servers before they reach a log line.
#include "FuzzSupport.h"
#include "NetworkRequest.h"
#include "SecretMask.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Kept for the whole run and never destroyed: Qt's own statics go first at exit.
    static int arguments = *argc;
    new QCoreApplication(arguments, *argv);
    // PALLORA_FUZZ_VERBOSE=1 keeps the log, for looking into one input.
    if (qEnvironmentVariableIsEmpty("PALLORA_FUZZ_VERBOSE"))
        qInstallMessageHandler(FuzzSupport::dropMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const QVariant json = NetworkRequest::decodeResponse(bytes, QStringLiteral("json"));
    NetworkRequest::decodeResponse(bytes, QStringLiteral("base64"));
    const QVariant text = NetworkRequest::decodeResponse(bytes, QStringLiteral("text"));
    NetworkRequest::decodeResponse(bytes, QStringLiteral("xml"));

    SecretMask::value(json);
    SecretMask::text(text.toString());
    SecretMask::url(QUrl(text.toString()));
    return 0;
}
