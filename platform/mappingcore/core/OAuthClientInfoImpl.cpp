/*
 * Turns an OAuth client into JSON text and back. fromJson takes the known members out of the
 * parsed object and keeps the remainder in m_unknownJson; toJson starts from that remainder and
 * puts the known members back. Both directions use the same key constants and modeName, so a mode
 * name must be changed only there.
 */
#include "OAuthClientInfoImpl.h"

#include <QJsonDocument>

namespace QGVImpl {

namespace {

using Qelvo::TerrikRuntime::OAuthMode;

const QLatin1String modeKey("oAuthMode");
const QLatin1String clientIdKey("clientId");
const QLatin1String clientSecretKey("clientSecret");
const QLatin1String redirectUriKey("redirectUri");

QString modeName(OAuthMode mode)
{
    switch (mode) {
    case OAuthMode::OAuthModeUser:
        return QStringLiteral("user");
    case OAuthMode::OAuthModeApp:
        return QStringLiteral("app");
    case OAuthMode::OAuthModeUnknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace

OAuthClientInfoImpl::OAuthClientInfoImpl() = default;

OAuthClientInfoImpl::~OAuthClientInfoImpl() = default;

std::shared_ptr<OAuthClientInfoImpl> OAuthClientInfoImpl::fromJson(const QString &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return nullptr;
    QJsonObject object = document.object();

    auto info = std::make_shared<OAuthClientInfoImpl>();
    // Taking the key out is what leaves only unknown members in object at the end. A missing key
    // succeeds and leaves the target as it was; a value that is no string, JSON null included,
    // fails the whole parse.
    const auto readText = [&object](QLatin1String key, QString &target) {
        if (!object.contains(key))
            return true;
        const QJsonValue value = object.take(key);
        if (!value.isString())
            return false;
        target = value.toString();
        return true;
    };
    if (!readText(clientIdKey, info->m_clientId) || !readText(clientSecretKey, info->m_clientSecret)
        || !readText(redirectUriKey, info->m_redirectUri)) {
        return nullptr;
    }
    // Preset to the name for unknown, so that text without a mode passes the checks below and
    // keeps the default mode.
    QString mode = modeName(OAuthMode::OAuthModeUnknown);
    if (!readText(modeKey, mode))
        return nullptr;
    // The comparison is case-sensitive: "user" is accepted, "User" gives null.
    if (mode == modeName(OAuthMode::OAuthModeUser))
        info->m_oAuthMode = OAuthMode::OAuthModeUser;
    else if (mode == modeName(OAuthMode::OAuthModeApp))
        info->m_oAuthMode = OAuthMode::OAuthModeApp;
    else if (mode != modeName(OAuthMode::OAuthModeUnknown))
        return nullptr;
    info->m_unknownJson = object;
    return info;
}

// Unknown members do not count: two clients that differ only in m_unknownJson are equal.
bool OAuthClientInfoImpl::operator==(const OAuthClientInfoImpl &other) const
{
    return m_oAuthMode == other.m_oAuthMode && m_clientId == other.m_clientId
        && m_clientSecret == other.m_clientSecret && m_redirectUri == other.m_redirectUri;
}

QString OAuthClientInfoImpl::toJson() const
{
    // Members missing on reading are written all the same: "{}" comes back with the mode "unknown"
    // and three empty strings.
    QJsonObject object = m_unknownJson;
    object.insert(modeKey, modeName(m_oAuthMode));
    object.insert(clientIdKey, m_clientId);
    object.insert(clientSecretKey, m_clientSecret);
    object.insert(redirectUriKey, m_redirectUri);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace QGVImpl
