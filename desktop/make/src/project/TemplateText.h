#pragma once

#include <QString>
#include <QVariantMap>

// The template's "@" variables: filling a text, and the escaped twins of free texts that land in code
// (C++ string bodies, JavaScript strings, desktop entries, XML), so a title with a quote cannot break a file.
namespace TemplateText {

// Replaces "@key@" by each value; unknown "@" words (the installer's own) stay.
QString fill(const QString &text, const QVariantMap &values);

QString cppString(const QString &text);
QString jsString(const QString &text);
QString desktopEntryValue(const QString &text);
QString xmlText(const QString &text);

// Adds appDisplayName_cpp, organizationName_cpp, organizationDomain_cpp, mainFile_cpp, appDisplayName_js,
// appDisplayName_desktop, publisherName_xml and productUrl_xml beside the raw keys it finds.
QVariantMap withEscapedTwins(const QVariantMap &values);

} // namespace TemplateText
