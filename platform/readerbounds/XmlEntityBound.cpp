#include "XmlEntityBound.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <type_traits>

namespace {

// Parameter entities that bring in declarations that bring in more: the readers follow them, so the
// check must too; deeper than this is refused rather than left uncounted.
constexpr int xmlMaximumParameterDepth = 8;
// An entity name longer than this is no reference the check needs to look up.
constexpr int xmlMaximumNameLength = 256;

// What the internal subset declares, first declaration of a name winning as in the readers. Values are
// replacement texts: character references in the literal already replaced, as the readers do when they
// read a declaration (so "&#38;e;" in a value is a reference to e once expanded).
struct XmlDeclarations
{
    QHash<QString, QString> general;
    QSet<QString> external;
    QHash<QString, QString> parameter;
    QStringList attributeDefaults;
    // Characters that parameter entity references brought into the subset.
    qint64 parameterCharacters = 0;
    bool tooDeep = false;
};

bool xmlIsSpace(uint c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool xmlEndsName(uint c)
{
    return xmlIsSpace(c) || c == '&' || c == ';' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '%'
        || c == '=' || c == '[' || c == ']' || c == 0;
}

bool xmlIsPredefined(const QString &name)
{
    return name == QLatin1String("lt") || name == QLatin1String("gt") || name == QLatin1String("amp")
        || name == QLatin1String("apos") || name == QLatin1String("quot");
}

// A literal with its character references replaced by the characters they stand for.
QString xmlReplaceCharacterReferences(const QString &literal)
{
    if (!literal.contains(QLatin1String("&#")))
        return literal;
    QString text;
    text.reserve(literal.size());
    for (int i = 0; i < literal.size(); ++i) {
        if (literal.at(i) == QLatin1Char('&') && literal.midRef(i + 1, 1) == QLatin1String("#")) {
            const int end = literal.indexOf(QLatin1Char(';'), i);
            if (end > i + 2 && end - i < 16) {
                const bool hex = literal.at(i + 2) == QLatin1Char('x');
                bool ok = false;
                const uint code
                    = literal.midRef(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2)).toUInt(&ok, hex ? 16 : 10);
                if (ok && code > 0 && code <= 0x10ffff) {
                    text += QString::fromUcs4(&code, 1);
                    i = end;
                    continue;
                }
            }
        }
        text += literal.at(i);
    }
    return text;
}

// The characters in one document's text: bytes of an ASCII-compatible encoding or UTF-16 units.
template<typename Char>
class XmlText
{
public:
    XmlText(const Char *data, qsizetype size)
        : m_data(data)
        , m_size(size)
    { }

    qsizetype size() const { return m_size; }
    uint at(qsizetype i) const
    {
        return i >= 0 && i < m_size ? uint(std::make_unsigned_t<Char>(m_data[i])) : 0u;
    }

    bool startsWith(qsizetype i, const char *ascii) const
    {
        for (qsizetype k = 0; ascii[k]; ++k) {
            if (at(i + k) != uint(uchar(ascii[k])))
                return false;
        }
        return true;
    }

    qsizetype find(qsizetype from, const char *ascii) const
    {
        for (qsizetype i = from; i < m_size; ++i) {
            if (at(i) == uint(uchar(ascii[0])) && startsWith(i, ascii))
                return i;
        }
        return -1;
    }

    QString text(qsizetype from, qsizetype length) const;

private:
    const Char *m_data;
    qsizetype m_size;
};

template<>
QString XmlText<char>::text(qsizetype from, qsizetype length) const
{
    return QString::fromUtf8(m_data + from, int(length));
}

template<>
QString XmlText<char16_t>::text(qsizetype from, qsizetype length) const
{
    return QString(reinterpret_cast<const QChar *>(m_data + from), int(length));
}

// Reads the declarations of an internal subset (or of a parameter entity's replacement text).
template<typename Char>
class XmlSubsetReader
{
public:
    XmlSubsetReader(const XmlText<Char> &text, XmlDeclarations &declarations, qint64 limit, int depth)
        : m_text(text)
        , m_declarations(declarations)
        , m_limit(limit)
        , m_depth(depth)
    { }

    // From i to the subset's closing ']' (or the end of the text); the position after it.
    qsizetype read(qsizetype i)
    {
        while (i < m_text.size()) {
            const uint c = m_text.at(i);
            if (xmlIsSpace(c)) {
                ++i;
            } else if (c == ']') {
                return i + 1;
            } else if (m_text.startsWith(i, "<!--")) {
                const qsizetype end = m_text.find(i + 4, "-->");
                i = end < 0 ? m_text.size() : end + 3;
            } else if (m_text.startsWith(i, "<?")) {
                const qsizetype end = m_text.find(i + 2, "?>");
                i = end < 0 ? m_text.size() : end + 2;
            } else if (m_text.startsWith(i, "<!ENTITY")) {
                i = entity(i + 8);
            } else if (m_text.startsWith(i, "<!ATTLIST")) {
                i = declaration(i + 9, true);
            } else if (m_text.startsWith(i, "<!")) {
                i = declaration(i + 2, false);
            } else if (c == '%') {
                i = parameterReference(i);
            } else {
                ++i;
            }
            if (m_declarations.tooDeep || m_declarations.parameterCharacters > m_limit)
                return m_text.size();
        }
        return i;
    }

private:
    qsizetype skipSpace(qsizetype i) const
    {
        while (xmlIsSpace(m_text.at(i)))
            ++i;
        return i;
    }

    qsizetype nameEnd(qsizetype i) const
    {
        while (i < m_text.size() && !xmlEndsName(m_text.at(i)))
            ++i;
        return i;
    }

    // A quoted literal at i: its text, and the position after its closing quote.
    qsizetype literal(qsizetype i, QString *value) const
    {
        const uint quote = m_text.at(i);
        qsizetype end = i + 1;
        while (end < m_text.size() && m_text.at(end) != quote)
            ++end;
        *value = m_text.text(i + 1, end - i - 1);
        return qMin(end + 1, m_text.size());
    }

    // The rest of a declaration up to its '>', quoted literals skipped (and kept when asked for).
    qsizetype declaration(qsizetype i, bool keepLiterals)
    {
        while (i < m_text.size()) {
            const uint c = m_text.at(i);
            if (c == '>')
                return i + 1;
            if (c == '"' || c == '\'') {
                QString value;
                i = literal(i, &value);
                if (keepLiterals)
                    m_declarations.attributeDefaults.append(value);
            } else {
                ++i;
            }
        }
        return i;
    }

    qsizetype entity(qsizetype i)
    {
        i = skipSpace(i);
        bool parameter = false;
        if (m_text.at(i) == '%') {
            parameter = true;
            i = skipSpace(i + 1);
        }
        const qsizetype end = nameEnd(i);
        const QString name = m_text.text(i, end - i);
        i = skipSpace(end);
        const uint c = m_text.at(i);
        if (c == '"' || c == '\'') {
            QString value;
            i = literal(i, &value);
            auto &entities = parameter ? m_declarations.parameter : m_declarations.general;
            if (!name.isEmpty() && !entities.contains(name) && !m_declarations.external.contains(name))
                entities.insert(name, xmlReplaceCharacterReferences(value));
        } else if (!parameter && !name.isEmpty() && !m_declarations.general.contains(name)) {
            // SYSTEM or PUBLIC: the readers never fetch it, so it stands for nothing.
            m_declarations.external.insert(name);
        }
        return declaration(i, false);
    }

    // "%name;" between declarations: its replacement text is read as declarations in its place.
    qsizetype parameterReference(qsizetype i)
    {
        const qsizetype end = nameEnd(i + 1);
        if (m_text.at(end) != ';')
            return i + 1;
        const QString name = m_text.text(i + 1, end - i - 1);
        const auto found = m_declarations.parameter.constFind(name);
        if (found == m_declarations.parameter.constEnd())
            return end + 1;
        if (m_depth >= xmlMaximumParameterDepth) {
            m_declarations.tooDeep = true;
            return end + 1;
        }
        // Copied: reading it may declare more parameter entities, which may move the stored text.
        const QString replacement = found.value();
        m_declarations.parameterCharacters += replacement.size();
        if (m_declarations.parameterCharacters <= m_limit) {
            const XmlText<char16_t> inner(
                reinterpret_cast<const char16_t *>(replacement.utf16()), replacement.size());
            XmlSubsetReader<char16_t>(inner, m_declarations, m_limit, m_depth + 1).read(0);
        }
        return end + 1;
    }

    const XmlText<Char> &m_text;
    XmlDeclarations &m_declarations;
    qint64 m_limit;
    int m_depth;
};

// What declared entities expand to, each worked out once; anything beyond the limit (or an entity that
// references itself) reads limit + 1.
class XmlExpansion
{
public:
    XmlExpansion(const XmlDeclarations &declarations, qint64 limit)
        : m_declarations(declarations)
        , m_limit(limit)
    { }

    qint64 general(const QString &name) { return entity(name, false); }

    // Characters a literal stands for, and how many of them come from declared entities.
    qint64 literal(const QString &text, qint64 *fromEntities = nullptr)
    {
        qint64 total = 0;
        qint64 expanded = 0;
        const int size = text.size();
        for (int i = 0; i < size && total <= m_limit; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('&') || c == QLatin1Char('%')) {
                int end = i + 1;
                while (end < size && end - i <= xmlMaximumNameLength && !xmlEndsName(text.at(end).unicode()))
                    ++end;
                const QString name = text.mid(i + 1, end - i - 1);
                const bool parameter = c == QLatin1Char('%');
                if (end < size && text.at(end) == QLatin1Char(';') && !name.isEmpty()
                    && (parameter ? m_declarations.parameter.contains(name)
                                  : m_declarations.general.contains(name))) {
                    const qint64 characters = entity(name, parameter);
                    total += characters;
                    expanded += characters;
                    i = end;
                    continue;
                }
            }
            ++total;
        }
        if (fromEntities)
            *fromEntities = qMin(expanded, m_limit + 1);
        return qMin(total, m_limit + 1);
    }

private:
    qint64 entity(const QString &name, bool parameter)
    {
        const QString key = parameter ? QLatin1Char('%') + name : name;
        const auto known = m_known.constFind(key);
        if (known != m_known.constEnd())
            return known.value();
        if (m_open.contains(key))
            return m_limit + 1;
        m_open.insert(key);
        const qint64 characters
            = literal(parameter ? m_declarations.parameter.value(name) : m_declarations.general.value(name));
        m_open.remove(key);
        m_known.insert(key, characters);
        return characters;
    }

    const XmlDeclarations &m_declarations;
    qint64 m_limit;
    QHash<QString, qint64> m_known;
    QSet<QString> m_open;
};

template<typename Char>
QString xmlCheck(const XmlText<Char> &text, qint64 limit)
{
    // The prolog: declaration, processing instructions, comments, then the document type or the root.
    qsizetype i = text.at(0) == 0xfeff ? 1 : (text.startsWith(0, "\xef\xbb\xbf") ? 3 : 0);
    for (;;) {
        while (xmlIsSpace(text.at(i)))
            ++i;
        if (text.startsWith(i, "<?")) {
            const qsizetype end = text.find(i + 2, "?>");
            if (end < 0)
                return QString();
            i = end + 2;
        } else if (text.startsWith(i, "<!--")) {
            const qsizetype end = text.find(i + 4, "-->");
            if (end < 0)
                return QString();
            i = end + 3;
        } else {
            break;
        }
    }
    if (!text.startsWith(i, "<!DOCTYPE"))
        return QString();
    // The name and external identifier, up to the internal subset or the end of the declaration.
    i += 9;
    while (i < text.size() && text.at(i) != '[' && text.at(i) != '>') {
        const uint quote = text.at(i);
        if (quote == '"' || quote == '\'') {
            ++i;
            while (i < text.size() && text.at(i) != quote)
                ++i;
        }
        ++i;
    }
    if (text.at(i) != '[')
        return QString();
    XmlDeclarations declarations;
    const qsizetype bodyStart = XmlSubsetReader<Char>(text, declarations, limit, 0).read(i + 1);
    if (declarations.tooDeep || declarations.parameterCharacters > limit)
        return XmlEntityBound::errorText(limit);

    XmlExpansion expansion(declarations, limit);
    qint64 total = declarations.parameterCharacters;
    // Every element may take an attribute default; the number of '<' bounds the number of elements.
    qint64 perElement = 0;
    for (const QString &value : qAsConst(declarations.attributeDefaults)) {
        qint64 fromEntities = 0;
        expansion.literal(value, &fromEntities);
        perElement = qMin(perElement + fromEntities, limit + 1);
    }
    if (declarations.general.isEmpty() && perElement == 0)
        return total > limit ? XmlEntityBound::errorText(limit) : QString();
    qint64 elements = 0;
    for (qsizetype at = bodyStart; at < text.size() && total <= limit; ++at) {
        const uint c = text.at(at);
        if (c == '<') {
            ++elements;
            if (perElement > 0 && elements * perElement > limit)
                return XmlEntityBound::errorText(limit);
            continue;
        }
        if (c != '&' || text.at(at + 1) == '#')
            continue;
        qsizetype end = at + 1;
        while (end < text.size() && end - at <= xmlMaximumNameLength && !xmlEndsName(text.at(end)))
            ++end;
        if (text.at(end) != ';' || end == at + 1)
            continue;
        const QString name = text.text(at + 1, end - at - 1);
        if (!xmlIsPredefined(name) && declarations.general.contains(name))
            total += expansion.general(name);
        at = end;
    }
    if (total > limit || (perElement > 0 && elements * perElement > limit))
        return XmlEntityBound::errorText(limit);
    return QString();
}

// UTF-16 by its byte order mark, or by a first '<' next to a zero byte.
bool xmlIsUtf16(const QByteArray &document, bool *bigEndian)
{
    if (document.size() < 2)
        return false;
    const auto first = uchar(document.at(0));
    const auto second = uchar(document.at(1));
    if ((first == 0xfe && second == 0xff) || (first == 0 && second == '<')) {
        *bigEndian = true;
        return true;
    }
    if ((first == 0xff && second == 0xfe) || (first == '<' && second == 0)) {
        *bigEndian = false;
        return true;
    }
    return false;
}

} // namespace

QString XmlEntityBound::errorText(qint64 maximum)
{
    return QStringLiteral("Entity references expand to more than %1 characters").arg(maximum);
}

QString XmlEntityBound::check(const QByteArray &document, qint64 maximum)
{
    bool bigEndian = false;
    if (xmlIsUtf16(document, &bigEndian)) {
        QString text(document.size() / 2, Qt::Uninitialized);
        const auto *bytes = reinterpret_cast<const uchar *>(document.constData());
        for (int k = 0; k < text.size(); ++k) {
            const uchar high = bytes[2 * k + (bigEndian ? 0 : 1)];
            const uchar low = bytes[2 * k + (bigEndian ? 1 : 0)];
            text[k] = QChar(ushort(high << 8 | low));
        }
        // Bounded by the bytes read, as any other document.
        return check(text, qMax<qint64>(maximum, document.size()));
    }
    // Nothing can expand without a declaration, and every declaration is spelt out somewhere.
    if (!document.contains("<!ENTITY"))
        return QString();
    return xmlCheck(
        XmlText<char>(document.constData(), document.size()), qMax<qint64>(maximum, document.size()));
}

QString XmlEntityBound::check(const QString &document, qint64 maximum)
{
    if (!document.contains(QLatin1String("<!ENTITY")))
        return QString();
    return xmlCheck(XmlText<char16_t>(reinterpret_cast<const char16_t *>(document.utf16()), document.size()),
        qMax<qint64>(maximum, document.size()));
}
