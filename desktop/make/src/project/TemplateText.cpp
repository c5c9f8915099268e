/*
 * Puts values in place of "@key@" marks and escapes free text for the syntax it lands in. fill()
 * inserts a value as it stands, so the escaped forms that withEscapedTwins() adds must already be
 * in the map when a text that uses them is filled. No state is kept: each function builds a new
 * result from its arguments.
 */
#include "TemplateText.h"

namespace TemplateText {

QString fill(const QString &text, const QVariantMap &values)
{
    QString result;
    result.reserve(text.size());
    int at = 0;
    while (at < text.size()) {
        const int open = text.indexOf(QLatin1Char('@'), at);
        if (open < 0)
            break;
        const int close = text.indexOf(QLatin1Char('@'), open + 1);
        if (close < 0)
            break;
        // With only "name" known, as X, the text "a@b@name@" first gives the key "b", which is
        // unknown. "a@b" is copied and the search resumes at the second "@", where "name" is
        // found, so the result is "a@bX".
        const QString key = text.mid(open + 1, close - open - 1);
        const auto value = values.constFind(key);
        if (value == values.constEnd()) {
            // Not ours: keep the first "@" and look for a key from the second one on.
            result += text.midRef(at, close - at);
            at = close;
            continue;
        }
        result += text.midRef(at, open - at);
        // The value goes straight to the result and is not scanned, so an "@" inside it cannot
        // start another key.
        result += value->toString();
        at = close + 1;
    }
    // Copies what follows the last key, including an "@" that has no partner.
    result += text.midRef(at);
    return result;
}

QString cppString(const QString &text)
{
    QByteArray escaped;
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
        // control characters below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (c == '?') {
            // Keeps "??x" from reading as a trigraph.
            escaped += "\\?";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Octal takes at most three digits, so a following digit cannot join the escape.
            escaped += '\\';
            // A newline is byte 10, which gives the digits 0, 1 and 2 and so the escape "\012".
            escaped += char('0' + ((byte >> 6) & 7));
            escaped += char('0' + ((byte >> 3) & 7));
            escaped += char('0' + (byte & 7));
        } else {
            escaped += c;
        }
    }
    return QString::fromUtf8(escaped);
}

QString jsString(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        // U+2028 and U+2029 are line separators, which JavaScript before ES2019 did not allow
        // unescaped inside a string literal.
        const ushort code = c.unicode();
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('\'')) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else if (code < 0x20 || code == 0x7f || code == 0x2028 || code == 0x2029) {
            escaped += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Only the first blank needs its escape: a text that starts with two blanks comes out as "\s", one
// plain blank and the rest.
QString desktopEntryValue(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            // Other control characters are not allowed in a desktop entry at all.
            if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
                escaped += c;
        }
    }
    // A leading blank would be dropped by readers.
    if (escaped.startsWith(QLatin1Char(' ')))
        escaped.replace(0, 1, QStringLiteral("\\s"));
    return escaped;
}

QString xmlText(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    // toHtmlEscaped() leaves the apostrophe alone. It is replaced after that call, as the "&" of
    // "&apos;" would otherwise be escaped again.
    escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    QString clean;
    for (const QChar c : qAsConst(escaped)) {
        // XML 1.0 has no way to write most control characters.
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            clean += c;
    }
    return clean;
}

QVariantMap withEscapedTwins(const QVariantMap &values)
{
    QVariantMap result = values;
    // A key that is absent gets no twin, so fill() leaves the mark of that twin standing in the
    // text.
    const auto twin = [&](const char *key, const char *suffix, QString (*escape)(const QString &)) {
        const QString name = QLatin1String(key);
        if (values.contains(name))
            result.insert(name + QLatin1String(suffix), escape(values.value(name).toString()));
    };
    twin("appDisplayName", "_cpp", cppString);
    twin("organizationName", "_cpp", cppString);
    twin("organizationDomain", "_cpp", cppString);
    twin("mainFile", "_cpp", cppString);
    twin("appDisplayName", "_js", jsString);
    twin("appDisplayName", "_desktop", desktopEntryValue);
    twin("publisherName", "_xml", xmlText);
    twin("productUrl", "_xml", xmlText);
    return result;
}

} // namespace TemplateText
