#pragma once

#include <QQmlParserStatus>
#include <QQmlPropertyMap>
#include <QVariantMap>

// A property map whose keys are QML properties, with a JSON view and "@key@" templating.
// Writes made by subclasses while QML is still creating the object are held back and published
// at component completion, so bindings see one consistent set of values.
class PropertySet : public QQmlPropertyMap, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    // Reading gives every key with its value (nested sets as nested maps); writing merges a map in.
    Q_PROPERTY(QVariantMap json READ json WRITE setJson)

public:
    explicit PropertySet(QObject *parent = nullptr);

    QVariantMap json() const;
    void setJson(const QVariantMap &json);

    using QQmlPropertyMap::clear;
    Q_INVOKABLE void clear();
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    Q_INVOKABLE QString replaceVariables(
        const QString &text, bool caseSensitive = false, const QString &variableFormat = QString()) const;
    // "@key@" filling in one pass, keys without regard to case: a value put in is never scanned again,
    // so a value that itself looks like a variable stays as it is (texts of apps reaching scripts).
    Q_INVOKABLE QString fillVariables(const QString &text) const;
    Q_INVOKABLE bool containsKey(const QString &key) const;
    Q_INVOKABLE QStringList containsValue(const QVariant &value) const;

    void classBegin() override;
    void componentComplete() override;

protected:
    template<class DerivedType>
    PropertySet(DerivedType *derived, QObject *parent)
        : QQmlPropertyMap(derived, parent)
    { }

    QVariant updateValue(const QString &key, const QVariant &input) override;

    QVariant _getValue(const QString &key) const;
    bool _setValue(const QString &key, const QVariant &value);

private:
    bool m_initializing = false;
    QVariantMap m_pendingValues;
};
