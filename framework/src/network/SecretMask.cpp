/*
 * Builds masked copies for logging: url() works on a parsed URL, text() searches free text with
 * two patterns, and value() walks a variant, handing strings to text() and URLs to url(). The key
 * list in isSecretKey() serves url() and value(), while text() repeats the names in its pattern,
 * so a new secret name has to be added in both places.
 */
#include "SecretMask.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>

const QString SecretMask::kMask = QStringLiteral("****");

namespace {

// The whole key has to match, in any case: "Token" is secret, "token_type" is not.
bool isSecretKey(const QString &key)
{
    for (const char *secret : { "token", "access_token", "refresh_token", "password" }) {
        if (key.compare(QLatin1String(secret), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString SecretMask::url(const QUrl &url)
{
    QUrl masked = url;
    if (!masked.password().isEmpty())
        masked.setPassword(kMask);
    if (masked.hasQuery()) {
        QUrlQuery query(masked);
        // The items stay encoded on their way back into the query, so an encoded "&" inside a
        // value cannot split it in two.
        const auto items = query.queryItems(QUrl::FullyEncoded);
        QList<QPair<QString, QString>> maskedItems;
        for (const auto &item : items)
            maskedItems.append({ item.first, isSecretKey(item.first) ? kMask : item.second });
        query.setQueryItems(maskedItems);
        masked.setQuery(query);
    }
    return masked.toString();
}

// A name counts only at the start or after a separator, and its value ends at "&", a space or a
// quote: "?token=abc&x=1" becomes "?token=****&x=1", while "mytoken=1" stays.
QString SecretMask::text(const QString &text)
{
    // "token=..." and its kin in a query or form text, and "user:password@" in a URL.
    static const QRegularExpression tokenPattern(
        QStringLiteral("((?:^|[?&;\\s\"'])(?:access_token|refresh_token|token|password)=)[^&\\s\"']*"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression passwordPattern(QStringLiteral("(://[^/@\\s:]*:)[^/@\\s]*@"));
    // Every message of the process comes here: most have neither form.
    if (!text.contains(QLatin1Char('=')) && !text.contains(QLatin1Char('@')))
        return text;
    QString masked = text;
    masked.replace(tokenPattern, QStringLiteral("\\1") + kMask);
    masked.replace(passwordPattern, QStringLiteral("\\1") + kMask + QLatin1Char('@'));
    return masked;
}

QVariant SecretMask::value(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        // An empty secret stays empty, so the log still shows that there was none. A number such
        // as 42 has a text form and is masked too.
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = isSecretKey(it.key()) && !it->toString().isEmpty() ? QVariant(kMask)
                                                                     : SecretMask::value(*it);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = SecretMask::value(item);
        return list;
    }
    case QMetaType::QString:
        return text(value.toString());
    case QMetaType::QUrl:
        return url(value.toUrl());
    default:
        return value;
    }
}
