// XML documents through the total bound on entity expansion (XmlEntityBound), with a small bound so that
// inputs reach it: a document it lets through must not make Qt's stream reader build more than the bound
// (or the document's size, when larger) beyond its own text (the check may overstate, never understate),
// and the text and byte forms agree.
#include "FuzzSupport.h"
#include "XmlEntityBound.h"

#include <QXmlStreamReader>

#include <cstdint>

namespace {

constexpr qint64 entitiesBound = 20000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::initialize();
    const QByteArray document(reinterpret_cast<const char *>(data), int(size));
    const QString error = XmlEntityBound::check(document, entitiesBound);
    const qint64 bound = qMax<qint64>(entitiesBound, document.size());
    FUZZ_CHECK(error.isEmpty() || error == XmlEntityBound::errorText(bound), error);
    // The text form, for documents without a byte order mark or zero bytes (the bytes are then UTF-8), as
    // long as the bound does not grow with them (counted in bytes, then in characters).
    if (document.size() <= entitiesBound && !document.contains('\0') && !document.startsWith("\xfe\xff")
        && !document.startsWith("\xff\xfe") && QString::fromUtf8(document).toUtf8() == document)
        FUZZ_CHECK(XmlEntityBound::check(QString::fromUtf8(document), entitiesBound) == error, error);
    if (!error.isEmpty())
        return 0;

    QXmlStreamReader reader(document);
    qint64 built = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        built += reader.text().size();
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QXmlStreamAttribute &attribute : attributes)
            built += attribute.value().size();
        FUZZ_CHECK(built <= bound + document.size(), QString::number(built));
    }
    return 0;
}
