#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace QGVImpl {

// The text of a label made from an element's attributes: field values and literal texts joined in order.
// Two forms are read, as services write them:
// - script: `$feature.NAME + " " + $feature["NAME 2"]`, references joined by "+" with string literals in
//   single or double quotes (backslash escapes the next character);
// - classic: `[NAME] CONCAT " " CONCAT [NAME 2]`, bracketed field names joined by CONCAT (any case) with
//   literals in double or single quotes (the quote doubled inside).
// Anything else does not read: the expression is invalid and says why.
class LabelExpression
{
public:
    struct Part
    {
        // A field's name, or the literal text when field is false.
        QString text;
        bool field = false;
    };

    // Longer expressions do not read: nothing a label shows needs more.
    static constexpr int MaximumLength = 4096;

    static LabelExpression fromScript(const QString &expression);
    static LabelExpression fromClassic(const QString &expression);

    bool isValid() const { return m_error.isEmpty(); }
    // Empty when valid.
    QString error() const { return m_error; }
    QVector<Part> parts() const { return m_parts; }
    // The text for an element whose attribute values the function gives by field name; a null or missing
    // value adds nothing. Empty for an invalid expression.
    QString text(const std::function<QVariant(const QString &field)> &value) const;

    // A value as a label shows it: numbers without a trailing fraction of zeros, dates in ISO form.
    static QString valueText(const QVariant &value);

private:
    QVector<Part> m_parts;
    QString m_error = QStringLiteral("No expression");
};

} // namespace QGVImpl
