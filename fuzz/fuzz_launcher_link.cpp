// What the main GUI reads of a "terrik-pallora" link and of an app's description before it acts: the
// link's host check, the web-link check, the search text and the runtime value of "appinfo.json",
// through the gallery's script library in a script engine. Parts: link, search text, app description.
#include "FuzzSupport.h"

#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QUrl>

namespace {

QJSEngine *linkEngine = nullptr;
QJSValue linkLibrary;

QJSValue callLink(const char *name, const QJSValueList &arguments)
{
    const QJSValue result = linkLibrary.property(QLatin1String(name)).call(arguments);
    if (result.isError())
        FuzzSupport::fail(name, result.toString());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    QFile file(QStringLiteral(PALLORA_GALLERY_JS));
    if (!file.open(QIODevice::ReadOnly))
        FuzzSupport::fail("cannot read the gallery library", file.fileName());
    QString source = QString::fromUtf8(file.readAll());
    source.replace(QStringLiteral(".pragma library"), QString());
    linkEngine = new QJSEngine;
    const QJSValue result = linkEngine->evaluate(source, file.fileName());
    if (result.isError())
        FuzzSupport::fail("the gallery library does not load", result.toString());
    linkLibrary = linkEngine->globalObject();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 3);
    const QString linkText = QString::fromUtf8(parts.at(0));
    const QUrl link(linkText, QUrl::TolerantMode);
    const QString host = callLink("validHost", { link.host() }).toString();
    // A host we act on is a plain name: nothing a path, query or shell could make use of.
    for (const QChar c : host) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            FuzzSupport::fail("a host with an odd character", host);
    }
    callLink("validHost", { linkText });
    const bool web = callLink("isWebLink", { linkText }).toBool();
    if (web && !linkText.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        FuzzSupport::fail("a web link that is not http", linkText);
    callLink("parseSearch", { QString::fromUtf8(parts.at(1)) });
    const QJSValue json = linkEngine
                              ->evaluate(QStringLiteral(
                                  "(function(t) { try { return JSON.parse(t) } catch (e) { return null } })"))
                              .call({ QString::fromUtf8(parts.at(2)) });
    callLink("runtimeOf", { json });
    callLink("playerArguments", { QStringLiteral("/apps/a"), json, json });
    return 0;
}
