/*
 * Builds syslog lines in the RFC 5424 and RFC 3164 forms and checks whether a given line has one
 * of them. The builders clean the header fields but take the structured data as it comes, so it
 * has to be well formed beforehand: the default element escapes its values, and the user's element
 * is parsed before it is returned. The checks walk a line from left to right with small scanners
 * that return the index after the part they accept, or -1, and each scanner starts where the one
 * before it stopped. Nothing here keeps state between calls apart from compiled expressions.
 */
#include "SyslogFormat.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr int kMaxHostNameLength = 255;
constexpr int kMaxAppNameLength = 48;
constexpr int kMaxProcIdLength = 128;
constexpr int kMaxMsgIdLength = 32;
constexpr int kMaxSdNameLength = 32;
// The highest facility, 23, times 8 plus the lowest severity, 7: 23 * 8 + 7 = 191.
constexpr int kMaxPriority = 191;

bool has(const char *text)
{
    return text && *text;
}

bool isPrintable(QChar c)
{
    return c.unicode() >= 33 && c.unicode() <= 126;
}

// Only ASCII digits count; QChar::isDigit() would also accept digits of other scripts.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Syslog header fields are printable US-ASCII without blanks, "-" when empty; RFC 5424 also limits their
// length (a negative maxLength: no limit).
QString headerField(const QString &text, int maxLength)
{
    // left() with a negative length returns the whole text. Cutting before replacing is fine, as
    // each character is swapped for exactly one "_": "my host" becomes "my_host".
    QString field = text.left(maxLength);
    for (QChar &c : field) {
        if (!isPrintable(c))
            c = QLatin1Char('_');
    }
    return field.isEmpty() ? QStringLiteral("-") : field;
}

bool isSdNameChar(QChar c)
{
    return isPrintable(c) && c != QLatin1Char('=') && c != QLatin1Char(']') && c != QLatin1Char('"');
}

// Returns the index after the name that starts at `from`, or -1 when it is empty or longer than 32
// characters.
int sdNameEnd(const QString &text, int from)
{
    int i = from;
    while (i < text.size() && isSdNameChar(text.at(i)))
        ++i;
    const int length = i - from;
    return length >= 1 && length <= kMaxSdNameLength ? i : -1;
}

// Where the structured data that starts at `from` ends, or -1 when it is malformed:
// 1*("[" SD-ID *(SP PARAM-NAME "=" DQUOTE PARAM-VALUE DQUOTE) "]"), followed by a blank or the end.
int structuredDataEnd(const QString &text, int from)
{
    const int n = text.size();
    int i = from;
    if (i >= n || text.at(i) != QLatin1Char('['))
        return -1;
    // For [a b="c"] the name ends at 2, the parameter name at 4, the value runs from 6 to the
    // quote at 7, the bracket is at 8, and 9 is returned. Another "[" directly after it starts the
    // next element.
    while (i < n && text.at(i) == QLatin1Char('[')) {
        i = sdNameEnd(text, i + 1);
        if (i < 0)
            return -1;
        while (i < n && text.at(i) == QLatin1Char(' ')) {
            i = sdNameEnd(text, i + 1);
            if (i < 0 || i + 1 >= n || text.at(i) != QLatin1Char('=') || text.at(i + 1) != QLatin1Char('"'))
                return -1;
            i += 2;
            while (i < n && text.at(i) != QLatin1Char('"')) {
                // Inside a value, "]" must be escaped, and a backslash is accepted only before a
                // quote, a backslash or "]"; anything else makes the whole text malformed.
                if (text.at(i) == QLatin1Char(']'))
                    return -1;
                if (text.at(i) == QLatin1Char('\\')) {
                    ++i;
                    if (i >= n
                        || (text.at(i) != QLatin1Char('"') && text.at(i) != QLatin1Char('\\')
                            && text.at(i) != QLatin1Char(']')))
                        return -1;
                }
                ++i;
            }
            // The text ended before the closing quote.
            if (i >= n)
                return -1;
            ++i;
        }
        if (i >= n || text.at(i) != QLatin1Char(']'))
            return -1;
        ++i;
    }
    // What follows the last "]" is for the caller to judge: isStructuredData() wants the end of
    // the text, isRfc5424Line() the end or a blank.
    return i;
}

// "<PRI>" with PRI from 0 to 191 and no leading zero; returns the index after ">", or -1.
int priorityEnd(const QString &line)
{
    if (!line.startsWith(QLatin1Char('<')))
        return -1;
    int i = 1;
    // Reads up to four digits, one more than allowed, so that a number that is too long is noticed
    // below. "<14>" has two digits and returns 4.
    while (i < line.size() && i <= 4 && isDigit(line.at(i)))
        ++i;
    const int digits = i - 1;
    if (digits < 1 || digits > 3 || i >= line.size() || line.at(i) != QLatin1Char('>'))
        return -1;
    if (digits > 1 && line.at(1) == QLatin1Char('0'))
        return -1;
    return line.midRef(1, digits).toInt() <= kMaxPriority ? i + 1 : -1;
}

// A header field of RFC 5424: the nil value or 1 to maxLength printable characters, then a blank.
int fieldEnd(const QString &line, int from, int maxLength)
{
    int i = from;
    while (i < line.size() && isPrintable(line.at(i)))
        ++i;
    const int length = i - from;
    if (length < 1 || length > maxLength || i >= line.size() || line.at(i) != QLatin1Char(' '))
        return -1;
    return i + 1;
}

bool isTimestamp(const QStringRef &text)
{
    if (text == QLatin1String("-"))
        return true;
    // Compiled once. It ends in \z because "$" would also match before a trailing line break.
    static const QRegularExpression timestamp(
        QStringLiteral("\\A\\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\\d|3[01])T([01]\\d|2[0-3]):[0-5]\\d:"
                       "([0-5]\\d|60)(\\.\\d{1,6})?(Z|[+-]([01]\\d|2[0-3]):[0-5]\\d)\\z"));
    return timestamp.match(text.toString()).hasMatch();
}

} // namespace

// Goes unescaped into defaultElement(), whose result is not parsed again, so it must stay a valid
// name: at most 32 printable characters without a blank, "=", "]" or a quote.
QString SyslogFormat::structuredDataId()
{
    return QStringLiteral("Pallora@32473");
}

// The priority is facility * 8 + severity, with facility 1 for user-level messages: debug gives 8
// + 7 = 15, a warning 12, critical 10 and fatal 9. Info and any other type give 14.
int SyslogFormat::priority(QtMsgType type)
{
    constexpr int userLevelFacility = 8;
    switch (type) {
    case QtDebugMsg:
        return userLevelFacility + 7;
    case QtWarningMsg:
        return userLevelFacility + 4;
    case QtCriticalMsg:
        return userLevelFacility + 2;
    case QtFatalMsg:
        return userLevelFacility + 1;
    default:
        return userLevelFacility + 6;
    }
}

// Keeps the part before the first dot, so "web1.lan" becomes "web1". A name that starts with a dot
// stays whole, since cutting there would leave nothing, and an empty name becomes the IPv4
// loopback address.
QString SyslogFormat::hostName(const QString &machineName)
{
    QString name = machineName;
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name.isEmpty() ? QHostAddress(QHostAddress::LocalHost).toString() : name;
}

// Replaces only blanks; headerField() handles other characters and the length when the line is
// built.
QString SyslogFormat::appName(const QString &name)
{
    QString result = name;
    return result.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// A typical result is "<14>1 2024-01-31T12:00:00Z host App 4711 - - text". The first "-" is the
// message id, which is never filled; the second stands for empty structured data. The message is
// added unchanged.
QString SyslogFormat::rfc5424Line(
    int version, const Header &header, const QString &structuredData, const QString &message)
{
    // One multi-argument arg() call: a piece that holds "%1" is never filled in a second time.
    return QStringLiteral("<%1>%2 %3 %4 %5 %6 %7 %8 %9")
        .arg(QString::number(priority(header.type)), QString::number(version),
            header.time.toUTC().toString(Qt::ISODate), headerField(header.hostName, kMaxHostNameLength),
            headerField(header.appName, kMaxAppNameLength), QString::number(header.processId),
            QStringLiteral("-"), structuredData.isEmpty() ? QStringLiteral("-") : structuredData, message);
}

QString SyslogFormat::rfc3164Line(const Header &header, const QString &message)
{
    // The English locale keeps month names such as "Jan" the same on every system, as
    // isRfc3164Line() expects them.
    return QStringLiteral("<%1>%2 %3 %4: %5")
        .arg(QString::number(priority(header.type)),
            QLocale(QLocale::English).toString(header.time, QStringLiteral("MMM dd hh:mm:ss")),
            headerField(header.hostName, -1), headerField(header.appName, -1), message);
}

QString SyslogFormat::defaultElement(const char *category, const char *function, const char *file, int line)
{
    if (!has(category) && !has(function) && !has(file))
        return QString();

    QString element = QLatin1Char('[') + structuredDataId();
    if (has(category))
        element += QStringLiteral(" category=\"%1\"").arg(escapeParamValue(QString::fromUtf8(category)));
    if (has(function))
        element += QStringLiteral(" function=\"%1\"").arg(escapeParamValue(QString::fromUtf8(function)));
    if (has(file)) {
        element += QStringLiteral(" filename=\"%1\"")
                       .arg(escapeParamValue(QFileInfo(QString::fromUtf8(file)).fileName()));
        if (line > 0)
            element += QStringLiteral(" line=\"%1\"").arg(line);
    }
    return element + QLatin1Char(']');
}

// The text comes without its outer brackets: x@1 cat="%{category}" with category a]b gives [x@1
// cat="a\]b"]. Empty or malformed user data gives an empty string, which Logging uses as its sign
// to warn.
QString SyslogFormat::userDataElement(
    const QString &userData, const char *category, const char *function, const char *file, int line)
{
    if (userData.isEmpty())
        return QString();

    QString body = userData;
    if (body.contains(QLatin1String("%{"))) {
        // One pass, so a value that holds a variable's name is not replaced again; values are escaped
        // because they stand inside quoted parameter values.
        static const QRegularExpression variable(
            QStringLiteral("%\\{(category|function|filename|file|line)\\}"));
        // fromUtf8() turns a null pointer into an empty string, so a context without a file is
        // harmless here.
        const QString filePath = QString::fromUtf8(file);
        QString replaced;
        int last = 0;
        auto it = variable.globalMatch(body);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            replaced += body.midRef(last, match.capturedStart() - last);
            const QStringRef name = match.capturedRef(1);
            QString value;
            if (name == QLatin1String("category"))
                value = QString::fromUtf8(category);
            else if (name == QLatin1String("function"))
                value = QString::fromUtf8(function);
            else if (name == QLatin1String("file"))
                value = filePath;
            else if (name == QLatin1String("filename"))
                value = filePath.isEmpty() ? QString() : QFileInfo(filePath).fileName();
            else
                value = QString::number(line);
            replaced += escapeParamValue(value);
            last = match.capturedEnd();
        }
        replaced += body.midRef(last);
        body = replaced;
    }

    // A receiver must be able to parse every line: a malformed element is left out rather than sent.
    const QString element = QLatin1Char('[') + body + QLatin1Char(']');
    return isStructuredData(element) ? element : QString();
}

// The backslash is escaped as well; otherwise a value ending in one would escape the closing quote
// of its parameter.
QString SyslogFormat::escapeParamValue(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char(']'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

bool SyslogFormat::isStructuredData(const QString &text)
{
    // For an empty text the scan returns -1, which differs from size 0, so empty is not valid
    // structured data.
    return structuredDataEnd(text, 0) == text.size();
}

bool SyslogFormat::isRfc5424Line(const QString &line)
{
    int i = priorityEnd(line);
    if (i < 0 || i >= line.size() || line.at(i) < QLatin1Char('1') || line.at(i) > QLatin1Char('9'))
        return false;
    const int versionStart = i;
    while (i < line.size() && isDigit(line.at(i)))
        ++i;
    // The version has one to three digits and, by the test above, no leading zero.
    if (i - versionStart > 3 || i >= line.size() || line.at(i) != QLatin1Char(' '))
        return false;

    const int timestampStart = i + 1;
    const int timestampEnd = line.indexOf(QLatin1Char(' '), timestampStart);
    if (timestampEnd < 0 || !isTimestamp(line.midRef(timestampStart, timestampEnd - timestampStart)))
        return false;
    i = timestampEnd + 1;
    // Host name, application name, process id and message id, in this order; each must be followed
    // by a blank.
    for (const int maxLength : { kMaxHostNameLength, kMaxAppNameLength, kMaxProcIdLength, kMaxMsgIdLength }) {
        i = fieldEnd(line, i, maxLength);
        if (i < 0)
            return false;
    }

    // At the end of the line midRef() gives an empty text, so the scan below runs and returns -1:
    // a line without structured data or "-" is refused.
    if (line.midRef(i, 1) == QLatin1String("-"))
        ++i;
    else if ((i = structuredDataEnd(line, i)) < 0)
        return false;
    // Then the end of the line, or a blank and the message, which may hold anything.
    return i == line.size() || line.at(i) == QLatin1Char(' ');
}

bool SyslogFormat::isRfc3164Line(const QString &line)
{
    const int i = priorityEnd(line);
    if (i < 0)
        return false;
    static const QRegularExpression rest(
        QStringLiteral("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) (0[1-9]|[12]\\d|3[01]) "
                       "([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d [\\x21-\\x7e]+ [\\x21-\\x7e]+: "));
    // Anchored at the index after the priority but not at the end, so the message after ": " may
    // hold anything.
    return rest.match(line, i, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption)
        .hasMatch();
}

// Cuts a line to at most maxSize bytes without splitting a UTF-8 character. For the bytes 61 C3 A9
// and maxSize 2, the first byte left out is A9, a continuation byte, so the cut moves back to 1
// and only 61 remains. A negative maxSize gives an empty result.
QByteArray SyslogFormat::truncated(const QByteArray &line, int maxSize)
{
    if (line.size() <= maxSize)
        return line;
    int size = qMax(0, maxSize);
    // Back over continuation bytes (10xxxxxx) to the start of the cut sequence.
    while (size > 0 && (static_cast<unsigned char>(line.at(size)) & 0xc0) == 0x80)
        --size;
    return line.left(size);
}
