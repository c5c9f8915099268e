#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QString>

// Regular expressions of the coordinate notations. match() compiles at every call; get() and
// matchCached() keep one compiled expression per pattern text for the process (GUI thread only).
class RegExpUtility
{
public:
    RegExpUtility() = delete;

    static QRegularExpressionMatch match(
        const QString &pattern, const QString &text, QRegularExpression::PatternOptions options);
    // The options of the first request for a pattern text hold for every later one.
    static const QRegularExpression &get(const QString &pattern, QRegularExpression::PatternOptions options);
    static QRegularExpressionMatch matchCached(
        const QString &pattern, const QString &text, QRegularExpression::PatternOptions options);

    // The text without the blanks that "^\s*" would take (ASCII white space, as \s without Unicode
    // properties). Patterns that begin "^\s*(?:PREFIX)?\s*" backtrack over every split of a long run
    // of blanks; without them they match exactly the same.
    static QString withoutLeadingBlanks(const QString &text);
    // Each run of blanks as one space, for patterns where a run of blanks matches exactly as one does
    // (every place that takes a blank also takes any number after it) but where several "\s*" in a row
    // would try every split of a long run.
    static QString withSingleBlanks(const QString &text);
    // What "\s" takes without Unicode properties.
    static bool isBlank(QChar c)
    {
        const ushort u = c.unicode();
        return u == ' ' || (u >= '\t' && u <= '\r');
    }

private:
    static QHash<QString, QRegularExpression> m_Cache;
};
