/*
 * Splits a QLocale into names and codes, finds the user's preferred locale and looks up locales by
 * language, country and script. The codes are cut out of the Qt name, and qelvoName() builds on
 * those codes to search a fixed list. Its answer is cached, which ties it to the current locale:
 * whatever replaces m_locale must clear the cache too. The static functions need no instance and
 * turn text into QLocale values.
 */
#include "LocaleInfo.h"

#include "AndroidStandIn.h"
#include "EnumUtility.h"

#include <QMetaEnum>
#include <QSet>

#include <iterator>

namespace {

// Compared letter for letter, with a hyphen before the country. Portuguese and Chinese appear with
// a country but have no plain "pt" or "zh" entry, and Hebrew is listed under both of its codes,
// "he" and "iw".
const char *const kQelvoNames[] = { "ar", "bs", "ca", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr",
    "he", "hi", "hr", "hu", "id", "it", "iw", "ja", "ko", "lt", "lv", "nb", "nl", "pl", "pt-BR", "pt-PT",
    "ro", "ru", "sl", "sr", "sv", "th", "tr", "vi", "zh-CN", "zh-HK", "zh-TW" };

// ISO 15924 codes of the first 128 QLocale::Script values; later scripts have no code here.
const char *const kScriptCodes[128] = { "", "Arab", "Cyrl", "Dsrt", "Guru", "Hans", "Hant", "Latn", "Mong",
    "Tfng", "Armn", "Beng", "Cher", "Deva", "Ethi", "Geor", "Grek", "Gujr", "Hebr", "Jpan", "Khmr", "Knda",
    "Kore", "Laoo", "Mlym", "Mymr", "Orya", "Taml", "Telu", "Thaa", "Thai", "Tibt", "Sinh", "Syrc", "Yiii",
    "Vaii", "Avst", "Bali", "Bamu", "Batk", "Bopo", "Brah", "Bugi", "Buhd", "Cans", "Cari", "Cakm", "Cham",
    "Copt", "Cprt", "Egyp", "Lisu", "Glag", "Goth", "Hani", "Hang", "Hano", "Armi", "Phli", "Prti", "Java",
    "Kthi", "Kana", "Kali", "Khar", "Lana", "Lepc", "Limb", "Linb", "Lyci", "Lydi", "Mand", "Mtei", "Mero",
    "Merc", "Nkoo", "Talu", "Ogam", "Olck", "Ital", "Xpeo", "Sarb", "Orkh", "Osma", "Phag", "Phnx", "Plrd",
    "Rjng", "Runr", "Samr", "Saur", "Shrd", "Shaw", "Sora", "Xsux", "Sund", "Sylo", "Tglg", "Tagb", "Tale",
    "Tavt", "Takr", "Ugar", "Brai", "Hira", "Aghb", "Bass", "Dupl", "Elba", "Gran", "Hmng", "Khoj", "Lina",
    "Mahj", "Mani", "Mend", "Modi", "Mroo", "Narb", "Nbat", "Palm", "Pauc", "Perm", "Phlp", "Sidd", "Sind",
    "Tirh", "Wara" };

QString findQelvoName(const QString &name)
{
    for (const char *qelvoName : kQelvoNames) {
        if (name == QLatin1String(qelvoName))
            return name;
    }
    return QString();
}

} // namespace

LocaleInfo::LocaleInfo(QObject *parent)
    : LocaleInfo(systemLocale(), parent)
{ }

LocaleInfo::LocaleInfo(const QLocale &locale, QObject *parent)
    : QObject(parent)
    , m_locale(locale)
{ }

LocaleInfo::LocaleInfo(const QString &name, QObject *parent)
    : LocaleInfo(QLocale(name), parent)
{ }

QString LocaleInfo::name() const
{
    return m_locale.name();
}

void LocaleInfo::setName(const QString &name)
{
    if (name == m_locale.name())
        return;
    // Without this, qelvoName() would go on returning the answer for the previous locale.
    m_qelvoName.clear();
    m_locale = QLocale(name);
    // Also when the new text names the same locale (en-US for en_US): the text was a change.
    emit localeChanged();
}

QString LocaleInfo::qelvoName() const
{
    if (!m_qelvoName.isEmpty())
        return m_qelvoName;

    // Language with country is tried first, then the language alone. pt_BR gives "pt-BR" at once;
    // de_AT misses as "de-AT" and matches "de"; pt_AO finds neither "pt-AO" nor "pt" and ends up
    // as "en".
    QString found = findQelvoName(languageCode() + QLatin1Char('-') + countryCode());
    if (found.isEmpty())
        found = findQelvoName(languageCode());
    m_qelvoName = found.isEmpty() ? QStringLiteral("en") : found;
    return m_qelvoName;
}

QString LocaleInfo::ietfName() const
{
    return m_locale.bcp47Name();
}

QString LocaleInfo::languageName() const
{
    return QLocale::languageToString(m_locale.language());
}

QString LocaleInfo::countryName() const
{
    return QLocale::countryToString(m_locale.country());
}

QString LocaleInfo::scriptName() const
{
    return QLocale::scriptToString(m_locale.script());
}

QString LocaleInfo::languageCode() const
{
    // The part before the underscore, or the whole name when there is none: "en" for en_US, but
    // "C" for the C locale.
    return name().section(QLatin1Char('_'), 0, 0);
}

QString LocaleInfo::countryCode() const
{
    const QString localeName = name();
    const int separator = localeName.indexOf(QLatin1Char('_'));
    // The C locale has no underscore and so gives an empty code, where en_US gives "US".
    return separator < 0 ? QString() : localeName.mid(separator + 1);
}

QString LocaleInfo::scriptCode() const
{
    const int script = m_locale.script();
    // The table is indexed by the enumeration value, so its order must follow QLocale::Script.
    // Latin is 7 and gives "Latn"; 128 and above would read past the end.
    if (script < 0 || script >= int(std::size(kScriptCodes)))
        return QString();
    return QString::fromLatin1(kScriptCodes[script]);
}

QLocale LocaleInfo::systemLocale()
{
    using PalloraAndroid::JniObject;

    // Android's own list holds the user's order of preference; Qt only sees the first system locale.
    if (PalloraAndroid::androidSdkVersion() > 23) {
        const JniObject list = JniObject::callStaticObjectMethod(
            "android/os/LocaleList", "getDefault", "()Landroid/os/LocaleList;");
        if (list.isValid()) {
            // The list prints as "[en_US,de_DE]". With the brackets gone, the text before the
            // first comma is the top preference, here "en_US". An empty list falls through to Qt's
            // locale.
            QString text = list.toString();
            text.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('|'));
            const QString first = text.section(QLatin1Char(','), 0, 0).trimmed();
            if (!first.isEmpty())
                return QLocale(first);
        }
    }
    return QLocale::system();
}

int LocaleInfo::language(const QString &name)
{
    // The fallback 0 is also AnyLanguage, which lets localeNames() treat an unknown name as a
    // wildcard. Country and script work alike.
    return EnumUtility::enumValue(QMetaEnum::fromType<QLocale::Language>(), name, 0);
}

int LocaleInfo::country(const QString &name)
{
    return EnumUtility::enumValue(QMetaEnum::fromType<QLocale::Country>(), name, 0);
}

int LocaleInfo::script(const QString &name)
{
    return EnumUtility::enumValue(QMetaEnum::fromType<QLocale::Script>(), name, 0);
}

QStringList LocaleInfo::localeNames(const QString &language, const QString &country, const QString &script)
{
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::Language(LocaleInfo::language(language)),
        QLocale::Script(LocaleInfo::script(script)), QLocale::Country(LocaleInfo::country(country)));

    // QLocale::name() leaves out the script, so the simplified and traditional Chinese locales of
    // Hong Kong both come out as zh_HK. The set merges them, and since it has no fixed order, the
    // list is sorted afterwards.
    QSet<QString> unique;
    for (const QLocale &locale : locales)
        unique.insert(locale.name());
    QStringList names(unique.cbegin(), unique.cend());
    names.sort(Qt::CaseSensitive);
    return names;
}
