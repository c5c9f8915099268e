/*
 * Declares a QSettings that QML can create, script and extend with its own properties. The parser
 * status interface provides the moment at which those properties are joined to the store. value(),
 * setValue(), remove() and contains() hide the QSettings members instead of overriding them, so
 * the blank, default and permission rules apply only to calls made through this type.
 */
#pragma once

#include <QColor>
#include <QQmlParserStatus>
#include <QSettings>
#include <QVariant>

// The QML settings store. Properties declared on a Settings object in QML are read from and written to
// keys of the same name.
class Settings : public QSettings, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    // The store's file name.
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(bool fallbacksEnabled READ fallbacksEnabled WRITE setFallbacksEnabled)

public:
    explicit Settings(QObject *parent = nullptr);
    Settings(const QString &organization, const QString &application = QString(), QObject *parent = nullptr);
    Settings(Scope scope, const QString &organization, const QString &application = QString(),
        QObject *parent = nullptr);
    Settings(Format format, Scope scope, const QString &organization, const QString &application = QString(),
        QObject *parent = nullptr);
    Settings(const QString &fileName, Format format, QObject *parent = nullptr);

    QString path() const { return fileName(); }

    Q_INVOKABLE void synchronize();
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    // An invalid or blank value, or one equal to a given default, removes the key.
    Q_INVOKABLE void setValue(
        const QString &key, const QVariant &value, const QVariant &defaultValue = QVariant());
    Q_INVOKABLE QColor colorValue(const QString &key, const QColor &defaultValue = QColor()) const;
    Q_INVOKABLE void setColorValue(const QString &key, const QColor &value);
    Q_INVOKABLE bool boolValue(const QString &key, bool defaultValue = false) const;
    Q_INVOKABLE double numberValue(const QString &key, double defaultValue = 0) const;
    Q_INVOKABLE void remove(const QString &key);
    Q_INVOKABLE bool contains(const QString &key) const;

    // A store that lives in one JSON object, one member per full key.
    static Format jsonFormat();
    // QSettings takes plain function pointers for a format, so both functions are static and work
    // without a store object.
    static bool readJsonFormat(QIODevice &device, SettingsMap &map);
    static bool writeJsonFormat(QIODevice &device, const SettingsMap &map);

    void classBegin() override;
    void componentComplete() override;

signals:
    // Emitted after a value is stored, even if it equals the old one; removing a key emits
    // nothing.
    void valueChanged(const QString &key);

private slots:
    void onPropertyChanged();

private:
    int declaredPropertyOffset() const;

    // Shared by all stores; stays InvalidFormat until a registration succeeds.
    inline static Format m_JsonFormat = InvalidFormat;
};
