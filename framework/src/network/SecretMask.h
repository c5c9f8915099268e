#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

// Log forms of URLs, texts and maps with access tokens and passwords masked, so that no log line carries
// a credential: the values of "token", "access_token", "refresh_token" and "password" (query items, form
// fields, map keys) and the password of "user:password@" in a URL. The real values stay where they are
// used. Logging's message handler passes every message of the process on through text().
class SecretMask
{
public:
    SecretMask() = delete;

    static const QString kMask;

    static QString url(const QUrl &url);
    static QString text(const QString &text);
    // Maps and lists at every depth: a secret key's value is masked, texts are masked as by text().
    static QVariant value(const QVariant &value);
};
