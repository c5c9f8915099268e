/*
 * Extends QQmlPropertyMap with change signals for C++ writes, a nested map view, text templating
 * and a holding area for early writes. Between classBegin and componentComplete, _setValue and
 * _getValue work on m_pendingValues; afterwards they work on the map itself. setJson, clear and
 * the lookups use the map directly at any time. QQmlPropertyMap does not emit valueChanged for
 * insert() or clear() from C++, so the methods here that should announce a change emit it
 * themselves.
 */
#include "PropertySet.h"

// Passing this selects the base constructor that takes the derived type, which makes the
// properties and invokable methods declared in this class visible to QML.
PropertySet::PropertySet(QObject *parent)
    : QQmlPropertyMap(this, parent)
{ }

QVariantMap PropertySet::json() const
{
    QVariantMap json;
    const QStringList names = keys();
    for (const QString &key : names) {
        const QVariant value = QQmlPropertyMap::value(key);
        // The type flag is checked first so that only values holding a QObject pointer are read as
        // one. A nested set is expanded by recursion; any other object stays in the result as a
        // pointer.
        if (QMetaType::typeFlags(value.userType()) & QMetaType::PointerToQObject) {
            if (auto set = qobject_cast<PropertySet *>(value.value<QObject *>())) {
                json.insert(key, set->json());
                continue;
            }
        }
        json.insert(key, value);
    }
    return json;
}

void PropertySet::setJson(const QVariantMap &json)
{
    // Keys missing from the given map keep their values, and equal values are skipped so that
    // bindings are not woken for nothing.
    for (auto it = json.cbegin(); it != json.cend(); ++it) {
        if (QQmlPropertyMap::value(it.key()) == it.value())
            continue;
        insert(it.key(), it.value());
        emit valueChanged(it.key(), it.value());
    }
}

void PropertySet::clear()
{
    const QStringList names = keys();
    for (const QString &key : names) {
        // The value becomes invalid but the key stays known, so containsKey still finds it and
        // value() returns the caller's default.
        QQmlPropertyMap::clear(key);
        emit valueChanged(key, QVariant());
    }
}

QVariant PropertySet::value(const QString &key, const QVariant &defaultValue) const
{
    const QVariant value = QQmlPropertyMap::value(key);
    return value.isValid() ? value : defaultValue;
}

QString PropertySet::replaceVariables(
    const QString &text, bool caseSensitive, const QString &variableFormat) const
{
    const QString format = variableFormat.isEmpty() ? QStringLiteral("@key@") : variableFormat;
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;

    QString result = text;
    const QStringList names = keys();
    // Keys are replaced one after another in the growing result, so a value put in early can
    // itself be filled by a later key: with a = "@b@" and b = "x", "@a@" ends as "x" if b follows
    // a.
    for (const QString &key : names) {
        QString pattern = format;
        pattern.replace(QLatin1String("key"), key);
        result.replace(pattern, QQmlPropertyMap::value(key).toString(), sensitivity);
    }
    return result;
}

QString PropertySet::fillVariables(const QString &text) const
{
    const QStringList names = keys();
    QString result;
    result.reserve(text.size());
    int position = 0;
    // With name = "X", "a@b@name@" first finds the unknown "b", copies "a@b" and resumes at the
    // second sign, which then opens "name"; the result is "a@bX".
    while (position < text.size()) {
        const int start = text.indexOf(QLatin1Char('@'), position);
        if (start < 0)
            break;
        const int end = text.indexOf(QLatin1Char('@'), start + 1);
        if (end < 0)
            break;
        const QStringRef name = text.midRef(start + 1, end - start - 1);
        const QString *found = nullptr;
        for (const QString &key : names) {
            if (name.compare(key, Qt::CaseInsensitive) == 0) {
                found = &key;
                break;
            }
        }
        if (!found) {
            // The closing sign may open the next variable.
            result += text.midRef(position, end - position);
            position = end;
            continue;
        }
        result += text.midRef(position, start - position);
        result += QQmlPropertyMap::value(*found).toString();
        position = end + 1;
    }
    result += text.midRef(position);
    return result;
}

bool PropertySet::containsKey(const QString &key) const
{
    return contains(key);
}

QStringList PropertySet::containsValue(const QVariant &value) const
{
    QStringList matches;
    const QStringList names = keys();
    for (const QString &key : names) {
        if (QQmlPropertyMap::value(key) == value)
            matches.append(key);
    }
    return matches;
}

void PropertySet::classBegin()
{
    m_initializing = true;
}

void PropertySet::componentComplete()
{
    // The flag is cleared and the held values are moved out before any signal goes out, so a slot
    // that calls _setValue during the loop writes straight to the map.
    m_initializing = false;
    const QVariantMap pending = std::exchange(m_pendingValues, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (QQmlPropertyMap::value(it.key()) == it.value())
            continue;
        insert(it.key(), it.value());
        emit valueChanged(it.key(), it.value());
    }
}

QVariant PropertySet::updateValue(const QString &key, const QVariant &input)
{
    Q_UNUSED(key)
    return input;
}

QVariant PropertySet::_getValue(const QString &key) const
{
    return m_initializing ? m_pendingValues.value(key) : QQmlPropertyMap::value(key);
}

// Returns whether the value changed and emits nothing itself. Held writes are announced later by
// componentComplete; after that, telling listeners is up to the caller.
bool PropertySet::_setValue(const QString &key, const QVariant &value)
{
    if (m_initializing) {
        if (m_pendingValues.value(key) == value)
            return false;
        m_pendingValues.insert(key, value);
        return true;
    }
    if (QQmlPropertyMap::value(key) == value)
        return false;
    insert(key, value);
    return true;
}
