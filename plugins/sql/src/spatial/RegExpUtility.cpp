/*
 * Matches coordinate patterns, either compiling at each call or reusing cached expressions, and
 * shortens runs of blanks so that patterns with several optional blanks have less to try.
 */
#include "RegExpUtility.h"

QHash<QString, QRegularExpression> RegExpUtility::m_Cache;

QRegularExpressionMatch RegExpUtility::match(
    const QString &pattern, const QString &text, QRegularExpression::PatternOptions options)
{
    return QRegularExpression(pattern, options).match(text);
}

const QRegularExpression &RegExpUtility::get(
    const QString &pattern, QRegularExpression::PatternOptions options)
{
    auto found = m_Cache.find(pattern);
    if (found == m_Cache.end())
        found = m_Cache.insert(pattern, QRegularExpression(pattern, options));
    return *found;
}

QRegularExpressionMatch RegExpUtility::matchCached(
    const QString &pattern, const QString &text, QRegularExpression::PatternOptions options)
{
    return get(pattern, options).match(text);
}

QString RegExpUtility::withoutLeadingBlanks(const QString &text)
{
    int start = 0;
    // The length test comes first, so a text of nothing but blanks ends the loop and gives an
    // empty string.
    while (start < text.size() && isBlank(text.at(start)))
        ++start;
    return start == 0 ? text : text.mid(start);
}

QString RegExpUtility::withSingleBlanks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        const bool blank = isBlank(c);
        if (!blank)
            result.append(c);
        else if (!inRun)
            result.append(QLatin1Char(' '));
        // Remembers whether this character was blank: in "a", space, tab, "b" the tab finds the
        // run open and is dropped, which gives "a b".
        inRun = blank;
    }
    return result;
}
