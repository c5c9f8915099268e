#pragma once

#include <QLocale>
#include <QObject>

// One locale taken apart for scripts: its names in several notations, and its language, country
// and script as text and as codes.
class LocaleInfo : public QObject
{
    Q_OBJECT

    // The Qt name, language_COUNTRY (en_US).
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY localeChanged)
    // The closest of the locale names the maker's own services know ("pt-BR", "de"); "en" when none fits.
    Q_PROPERTY(QString qelvoName READ qelvoName NOTIFY localeChanged)
    // BCP 47 (en-US).
    Q_PROPERTY(QString ietfName READ ietfName NOTIFY localeChanged)
    Q_PROPERTY(QString languageName READ languageName NOTIFY localeChanged)
    Q_PROPERTY(QString countryName READ countryName NOTIFY localeChanged)
    Q_PROPERTY(QString scriptName READ scriptName NOTIFY localeChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY localeChanged)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY localeChanged)
    // ISO 15924 (Latn, Cyrl).
    Q_PROPERTY(QString scriptCode READ scriptCode NOTIFY localeChanged)

public:
    explicit LocaleInfo(QObject *parent = nullptr);
    explicit LocaleInfo(const QLocale &locale, QObject *parent = nullptr);
    explicit LocaleInfo(const QString &name, QObject *parent = nullptr);

    QString name() const;
    void setName(const QString &name);

    QString qelvoName() const;
    QString ietfName() const;
    QString languageName() const;
    QString countryName() const;
    QString scriptName() const;
    QString languageCode() const;
    QString countryCode() const;
    QString scriptCode() const;

    QLocale locale() const { return m_locale; }

    // The user's first preferred locale: Android's own list where it has one, else Qt's system locale.
    static QLocale systemLocale();

    // QLocale enumeration values by key (any letter case); 0 when there is no such key.
    static int language(const QString &name);
    static int country(const QString &name);
    static int script(const QString &name);

    // Sorted Qt names of the locales that match; empty or unknown names match any.
    static QStringList localeNames(const QString &language, const QString &country, const QString &script);

signals:
    void localeChanged();

private:
    QLocale m_locale;
    mutable QString m_qelvoName;
};
