/*
 * Supplies one fixed set of template values and applies such a set to a copied template folder. A
 * test takes the map from linuxApp(), may change entries, and passes it to fillFolder(), which
 * hands each text file to TemplateText::fill and writes back those that changed. The originals are
 * overwritten, so the folder must be a copy.
 */
#pragma once

#include "TemplateText.h"

#include <QDirIterator>
#include <QFile>
#include <QVariantMap>

// The values the project properties give a Linux desktop app, for filling the template in tests.
namespace TemplateTable {

// The app name and the publisher hold quotes, an ampersand and angle brackets, so a place in the
// template that needs escaping shows up in the filled files.
inline QVariantMap linuxApp()
{
    // Entries that describe the same thing must agree: version 1.2.3 goes with the parts 1, 2 and
    // 3, and the XML name is the display name with its quotes and ampersand written as entities.
    QVariantMap values {
        { "organizationName", "Demo Org" },
        { "organizationDomain", "demo.example" },
        { "installName", "DemoQuoteApp" },
        { "appDisplayName", "Demo \"Quote\" & App" },
        { "appXMLDisplayName", "Demo &quot;Quote&quot; &amp; App" },
        { "appVersion", "1.2.3" },
        { "appMajorVersion", "1" },
        { "appMinorVersion", "2" },
        { "appMicroVersion", "3" },
        { "mainFile", "main.qml" },
        { "palloraVersion", "3.2.79" },
        { "enableHighDPI", "" },
        { "usesCorvalaWebViewModule", "#" },
        { "enableVelmoraRuntimeConfig", "#" },
        { "enableVelmoraRuntimeToolKitConfig", "#" },
        { "usesQtQuick2Controls", "#" },
        { "backgroundAudioRequired", "#" },
        { "supportsReleaseType", "" },
        { "appReleaseType", "beta" },
        { "usesLocationPlugin", "#" },
        { "usesMultimediaPlugin", "#" },
        { "usesSpeechPlugin", "#" },
        { "usesBluetoothModule", "#" },
        { "compileQml", "#" },
        { "enableQuickCompiler", "+" },
        { "enableVirtualKeyboard", "#" },
        { "disableDesktopConfig", "#" },
        { "usesWebViewModule", "#" },
        { "showDesktopSplash", "" },
        { "desktopWidgetSupport", "" },
        { "singleInstanceMode", "" },
        { "usesWidgetsModule", "#" },
        { "usesPlatformPlugin", "#" },
        { "usesStatusBar", "#" },
        { "windowsTargetName", "PalloraApp" },
        { "androidTargetName", "PalloraApp" },
        { "iOSTargetName", "PalloraApp" },
        { "publisherName", "Demo <Org> & Co" },
        { "productUrl", "https://demo.example/?a=1&b=2" },
        { "currentDate", "2026-12-15" },
        { "licenseStartTag", "<!--" },
        { "licenseEndTag", "-->" },
        { "supportsCustomURLScheme", "true" },
        { "customURLScheme", "demoscheme" },
        { "usesDevicesPluginBool", "false" },
        { "windows7DevicesPluginExists", "false" },
        { "windows10DevicesPluginExists", "false" },
        { "linuxCustomUrlparameter", " %u" },
        { "linuxCustomUrl", "MimeType=x-scheme-handler/demoscheme;" },
        { "macBundleId", "com.demo.quoteapp" },
        { "appiOSDisplayName", "Demo &quot;Quote&quot; &amp; App" },
        { "iOSBundleId", "com.demo.quoteapp" },
        { "iOSEnableBitcode", "false" },
        { "iOSDistributionMethod", "enterprise" },
    };
    // Callers get the table as withEscapedTwins() returns it; a value they change afterwards
    // doesn't pass through that step again.
    return TemplateText::withEscapedTwins(values);
}

// Fills every text file below the folder in place.
inline void fillFolder(const QString &folder, const QVariantMap &values)
{
    // The suffix is what follows the last dot, and the comparison minds case: "a.xml.in" counts as
    // "in", while "A.XML" and files without a suffix are left alone, as are images and other
    // binary files.
    const QStringList textSuffixes { "pro", "pri", "h", "cpp", "mm", "java", "xml", "plist", "qs", "desktop",
        "sh", "gradle", "rc", "in", "qrc", "conf", "properties" };
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!textSuffixes.contains(QFileInfo(path).suffix()))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // The file must be closed here, because a QFile that is still open refuses to be opened
        // again for writing.
        file.close();
        const QString filled = TemplateText::fill(text, values);
        // Files in which nothing was filled keep their bytes and their time stamp.
        if (filled != text && file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(filled.toUtf8());
    }
}

} // namespace TemplateTable
