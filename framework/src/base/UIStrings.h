#pragma once

#include <QCoreApplication>
#include <QString>

// The module's translatable UI texts, all in the translation context "QObject".
namespace UIStrings {

// Looked up each time it is used, so a translator installed after the library was loaded applies.
class Text
{
public:
    constexpr explicit Text(const char *source)
        : m_source(source)
    { }

    const char *source() const { return m_source; }
    QString toString() const { return QCoreApplication::translate("QObject", m_source); }
    operator QString() const { return toString(); }

private:
    const char *m_source;
};

inline constexpr Text SHARE_VIA { QT_TRANSLATE_NOOP("QObject", "Share Via") };
inline constexpr Text OK { QT_TRANSLATE_NOOP("QObject", "OK") };
inline constexpr Text CANCEL { QT_TRANSLATE_NOOP("QObject", "Cancel") };
inline constexpr Text UNSUPPORTED_OPERATION { QT_TRANSLATE_NOOP("QObject", "Unsupported operation") };
inline constexpr Text UNSUPPORTED_DATA_TYPE { QT_TRANSLATE_NOOP("QObject", "Unsupported data type") };
inline constexpr Text UNSUPPORTED_PLATFORM { QT_TRANSLATE_NOOP("QObject", "Unsupported platform") };
inline constexpr Text SELECT_FROM_OPTIONS { QT_TRANSLATE_NOOP("QObject", "Select from options") };
inline constexpr Text OPEN_IN { QT_TRANSLATE_NOOP("QObject", "Open in ") };

} // namespace UIStrings
