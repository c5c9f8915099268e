/*
 * Takes the Android tool locations from Qt Creator's INI settings of the current user. The
 * constructor only sets up the settings object; the getters return empty values until load() has
 * read the group. A repeated load() replaces the earlier values.
 */
#include "AndroidConfig.h"

AndroidConfig::AndroidConfig(QObject *parent)
    : QObject(parent)
    , m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QtProject"),
          QStringLiteral("QtCreator"))
{ }

void AndroidConfig::load()
{
    m_settings.beginGroup(QStringLiteral("AndroidConfigurations"));
    const auto text
        = [this](const char *key) { return m_settings.value(QLatin1String(key), QString()).toString(); };
    m_sdkLocation = text("SDKLocation");
    m_ndkLocation = text("NDKLocation");
    m_openJDKLocation = text("OpenJDKLocation");
    m_toolchainHost = text("ToolchainHost");
    const QString extra = text("MakeExtraSearchDirectory");
    m_makeExtraSearchDirectories.clear();
    if (!extra.isEmpty())
        m_makeExtraSearchDirectories.append(extra);
    m_settings.endGroup();
}
