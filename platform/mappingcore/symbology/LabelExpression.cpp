/*
 * Parses the two label expression forms into a flat list of parts, each a literal or a field name,
 * and later joins them into a label's text. Both forms share one loop that alternates terms and
 * joiners over a single left-to-right reader; they differ in the term parser, the joiner and how
 * quotes are escaped. The first error ends parsing and leaves an empty list with a message, so a
 * partly read expression is never kept.
 */
#include "LabelExpression.h"

#include <QDateTime>

namespace QGVImpl {

namespace {

// Reads one form's terms and joiners from the text, left to right.
class ExpressionReader
{
public:
    explicit ExpressionReader(const QString &text)
        : m_text(text)
    { }

    bool atEnd()
    {
        // Skips trailing blanks first, so text ending in spaces still counts as finished.
        skipSpace();
        return m_at >= m_text.size();
    }
    QChar peek() const { return m_at < m_text.size() ? m_text.at(m_at) : QChar(); }
    bool take(QLatin1String word, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive)
    {
        // The blanks stay skipped even when the word does not match, which lets an error point at
        // the offending character and not at the space before it.
        skipSpace();
        if (m_text.midRef(m_at, word.size()).compare(word, sensitivity) != 0)
            return false;
        m_at += word.size();
        return true;
    }
    // A literal in the quote that starts it; doubled: the quote doubled stands for itself, else a
    // backslash escapes the next character.
    bool literal(bool doubled, QString *text)
    {
        skipSpace();
        const QChar quote = peek();
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
            return false;
        ++m_at;
        text->clear();
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at++);
            if (c == quote) {
                // In the doubled form "say ""hi""" reads as say "hi"; a quote followed by anything
                // else closes the literal.
                if (doubled && peek() == quote) {
                    text->append(quote);
                    ++m_at;
                    continue;
                }
                return true;
            }
            // A backslash that is the very last character has nothing to escape and is kept as it
            // is; the literal then ends unclosed.
            if (!doubled && c == QLatin1Char('\\') && m_at < m_text.size())
                text->append(m_text.at(m_at++));
            else
                text->append(c);
        }
        // Set only here, so a missing opening quote leaves it empty and the caller's own message
        // is used.
        m_error = QStringLiteral("A text literal is not closed");
        return false;
    }
    // Letters, digits and underscores.
    QString identifier()
    {
        // Blanks are not skipped here, so "$feature. name" gives an empty identifier and is
        // refused as lacking a field name.
        const int start = m_at;
        while (m_at < m_text.size()
            && (m_text.at(m_at).isLetterOrNumber() || m_text.at(m_at) == QLatin1Char('_')))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }
    // Up to the closing character, which must come.
    bool until(QChar close, QString *text)
    {
        // Stops at the first closing character, with no escape for it; the position stays put when
        // there is none.
        const int end = m_text.indexOf(close, m_at);
        if (end < 0)
            return false;
        *text = m_text.mid(m_at, end - m_at);
        m_at = end + 1;
        return true;
    }
    int position() const { return m_at; }
    QString error() const { return m_error; }

private:
    void skipSpace()
    {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }

    // A reference, not a copy: the text has to outlive the reader, as it does in readTerms.
    const QString &m_text;
    int m_at = 0;
    QString m_error;
};

QString unreadable(const QString &what, const ExpressionReader &reader)
{
    // An unclosed literal is the more exact cause, so it goes before what the term parser
    // expected.
    if (!reader.error().isEmpty())
        return reader.error();
    // Positions count from 1 for the reader of the message: "$feature.name + " fails at character
    // 17, just past its end.
    return QStringLiteral("%1 at character %2").arg(what).arg(reader.position() + 1);
}

// Terms read by readTerm, joined by the joiner, up to the end of the text; the error says why not.
template<typename ReadTerm>
QVector<LabelExpression::Part> readTerms(const QString &expression, ReadTerm readTerm, QLatin1String joiner,
    Qt::CaseSensitivity sensitivity, QString *error)
{
    if (expression.size() > LabelExpression::MaximumLength) {
        *error = QStringLiteral("The expression is longer than %1 characters")
                     .arg(LabelExpression::MaximumLength);
        return {};
    }
    ExpressionReader reader(expression);
    QVector<LabelExpression::Part> parts;
    // A term is read before any joiner is looked for, so an empty expression is an error, and so
    // is one that ends in a joiner.
    do {
        LabelExpression::Part part;
        const QString expected = readTerm(reader, &part);
        if (!expected.isEmpty()) {
            *error = unreadable(expected, reader);
            return {};
        }
        parts.append(part);
    } while (reader.take(joiner, sensitivity));
    // Catches text left after a complete term: "$feature.a b" gives "Expected + at character 12".
    if (!reader.atEnd()) {
        *error = unreadable(QStringLiteral("Expected %1").arg(joiner), reader);
        return {};
    }
    error->clear();
    return parts;
}

} // namespace

LabelExpression LabelExpression::fromScript(const QString &expression)
{
    LabelExpression result;
    // What was expected where the term does not read; empty when it does.
    const auto term = [](ExpressionReader &reader, Part *part) -> QString {
        // Without $feature the term can only be a literal. So "$feature.city + ', ' +
        // $feature['state']" becomes the field city, the text ", " and the field state.
        if (!reader.take(QLatin1String("$feature")))
            return reader.literal(false, &part->text)
                ? QString()
                : QStringLiteral("Expected $feature.<field> or a text literal");
        part->field = true;
        if (reader.take(QLatin1String("."))) {
            part->text = reader.identifier();
        } else if (reader.take(QLatin1String("["))) {
            if (!reader.literal(false, &part->text) || !reader.take(QLatin1String("]")))
                return QStringLiteral("Expected a quoted field name and \"]\"");
        }
        // Also refuses a bare $feature, where neither branch above filled the name. Empty literals
        // have already returned and stay allowed.
        return part->text.isEmpty() ? QStringLiteral("Expected a field name") : QString();
    };
    result.m_parts = readTerms(expression, term, QLatin1String("+"), Qt::CaseSensitive, &result.m_error);
    return result;
}

LabelExpression LabelExpression::fromClassic(const QString &expression)
{
    LabelExpression result;
    const auto term = [](ExpressionReader &reader, Part *part) -> QString {
        if (!reader.take(QLatin1String("[")))
            return reader.literal(true, &part->text) ? QString()
                                                     : QStringLiteral("Expected [<field>] or a quoted text");
        part->field = true;
        if (!reader.until(QLatin1Char(']'), &part->text) || part->text.trimmed().isEmpty())
            return QStringLiteral("Expected a field name and \"]\"");
        // Blanks inside the brackets are not part of the name: "[ CITY ]" asks for CITY.
        part->text = part->text.trimmed();
        return QString();
    };
    result.m_parts
        = readTerms(expression, term, QLatin1String("CONCAT"), Qt::CaseInsensitive, &result.m_error);
    return result;
}

QString LabelExpression::text(const std::function<QVariant(const QString &)> &value) const
{
    QString text;
    if (!isValid())
        return text;
    // A field without a value adds nothing while the literals around it remain, so "[A] CONCAT
    // "-"" with a null A gives "-".
    for (const Part &part : m_parts)
        text += part.field ? valueText(value(part.text)) : part.text;
    return text;
}

QString LabelExpression::valueText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    // Cast to int because QVariant::Type has no enumerator for Float, while the QMetaType numbers
    // cover it.
    switch (static_cast<int>(value.type())) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen digits hide binary rounding: a stored 0.30000000000000004 is labelled 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

} // namespace QGVImpl
