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
        skipSpace();
        return m_at >= m_text.size();
    }
    QChar peek() const { return m_at < m_text.size() ? m_text.at(m_at) : QChar(); }
    bool take(QLatin1String word, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive)
    {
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
                if (doubled && peek() == quote) {
                    text->append(quote);
                    ++m_at;
                    continue;
                }
                return true;
            }
            if (!doubled && c == QLatin1Char('\\') && m_at < m_text.size())
                text->append(m_text.at(m_at++));
            else
                text->append(c);
        }
        m_error = QStringLiteral("A text literal is not closed");
        return false;
    }
    // Letters, digits and underscores.
    QString identifier()
    {
        const int start = m_at;
        while (m_at < m_text.size()
            && (m_text.at(m_at).isLetterOrNumber() || m_text.at(m_at) == QLatin1Char('_')))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }
    // Up to the closing character, which must come.
    bool until(QChar close, QString *text)
    {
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

    const QString &m_text;
    int m_at = 0;
    QString m_error;
};

QString unreadable(const QString &what, const ExpressionReader &reader)
{
    if (!reader.error().isEmpty())
        return reader.error();
    return QStringLiteral("%1 at character %2").arg(what).arg(reader.position() + 1);
}

} // namespace

LabelExpression LabelExpression::fromScript(const QString &expression)
{
    LabelExpression result;
    if (expression.size() > MaximumLength) {
        result.m_error = QStringLiteral("The expression is longer than %1 characters").arg(MaximumLength);
        return result;
    }
    ExpressionReader reader(expression);
    QVector<Part> parts;
    do {
        Part part;
        if (reader.take(QLatin1String("$feature"))) {
            part.field = true;
            if (reader.take(QLatin1String("."))) {
                part.text = reader.identifier();
            } else if (reader.take(QLatin1String("["))) {
                if (!reader.literal(false, &part.text) || !reader.take(QLatin1String("]"))) {
                    result.m_error
                        = unreadable(QStringLiteral("Expected a quoted field name and \"]\""), reader);
                    return result;
                }
            }
            if (part.text.isEmpty()) {
                result.m_error = unreadable(QStringLiteral("Expected a field name"), reader);
                return result;
            }
        } else if (!reader.literal(false, &part.text)) {
            result.m_error
                = unreadable(QStringLiteral("Expected $feature.<field> or a text literal"), reader);
            return result;
        }
        parts.append(part);
    } while (reader.take(QLatin1String("+")));
    if (!reader.atEnd()) {
        result.m_error = unreadable(QStringLiteral("Expected \"+\""), reader);
        return result;
    }
    result.m_parts = parts;
    result.m_error.clear();
    return result;
}

LabelExpression LabelExpression::fromClassic(const QString &expression)
{
    LabelExpression result;
    if (expression.size() > MaximumLength) {
        result.m_error = QStringLiteral("The expression is longer than %1 characters").arg(MaximumLength);
        return result;
    }
    ExpressionReader reader(expression);
    QVector<Part> parts;
    do {
        Part part;
        if (reader.take(QLatin1String("["))) {
            part.field = true;
            if (!reader.until(QLatin1Char(']'), &part.text) || part.text.trimmed().isEmpty()) {
                result.m_error = unreadable(QStringLiteral("Expected a field name and \"]\""), reader);
                return result;
            }
            part.text = part.text.trimmed();
        } else if (!reader.literal(true, &part.text)) {
            result.m_error = unreadable(QStringLiteral("Expected [<field>] or a quoted text"), reader);
            return result;
        }
        parts.append(part);
    } while (reader.take(QLatin1String("CONCAT"), Qt::CaseInsensitive));
    if (!reader.atEnd()) {
        result.m_error = unreadable(QStringLiteral("Expected CONCAT"), reader);
        return result;
    }
    result.m_parts = parts;
    result.m_error.clear();
    return result;
}

QString LabelExpression::text(const std::function<QVariant(const QString &)> &value) const
{
    QString text;
    if (!isValid())
        return text;
    for (const Part &part : m_parts)
        text += part.field ? valueText(value(part.text)) : part.text;
    return text;
}

QString LabelExpression::valueText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (static_cast<int>(value.type())) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

} // namespace QGVImpl
