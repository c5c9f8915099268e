#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

// Log forms of URLs, texts and maps with access tokens and URL passwords masked, so that no log line
// carries a credential. The real values stay where they are used.
class SecretMask
{
public:
    SecretMask() = delete;

    static const QString kMask;

    static QString url(const QUrl &url);
    static QString text(const QString &text);
    // Maps and lists at every depth: a "token" key's value is masked, texts are masked as by text().
    static QVariant value(const QVariant &value);
};
