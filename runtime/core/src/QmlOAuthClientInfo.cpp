/*
 * Passes OAuth client settings between QML and a shared core object. The getters read straight
 * from m_info; the property setters compare first, then write and emit, so an equal value causes
 * no signal. All constructors end in the one taking a shared pointer, which replaces null by a new
 * object, and setJson() refuses null, so the methods dereference m_info untested.
 */
#include "QmlOAuthClientInfo.h"

#include "OAuthClientInfoImpl.h"
#include "QGVImplJsonUtility.h"

QmlOAuthClientInfo::QmlOAuthClientInfo(QObject *parent)
    : QmlOAuthClientInfo(std::make_shared<QGVImpl::OAuthClientInfoImpl>(), parent)
{ }

QmlOAuthClientInfo::QmlOAuthClientInfo(
    const std::shared_ptr<QGVImpl::OAuthClientInfoImpl> &info, QObject *parent)
    : QmlObject(parent)
    , m_info(info ? info : std::make_shared<QGVImpl::OAuthClientInfoImpl>())
{
    // Called here and not in the base constructor, where the virtual rtObjectImplSP() would not
    // yet reach this class and would give no object to connect to.
    connectSignals();
}

QmlOAuthClientInfo::QmlOAuthClientInfo(const QJsonValue &json, QObject *parent)
    : QmlOAuthClientInfo(parent)
{
    // Delegation has already built a default object, which stays in use when the JSON is
    // unreadable.
    setJson(json);
}

QmlOAuthClientInfo::~QmlOAuthClientInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOAuthClientInfo::rtObjectImplSP() const
{
    return m_info;
}

QString QmlOAuthClientInfo::toJsonString() const
{
    return m_info->toJson();
}

QJsonObject QmlOAuthClientInfo::unknownJsonObj() const
{
    return m_info->unknownJson();
}

QJsonObject QmlOAuthClientInfo::unsupportedJsonObj() const
{
    return m_info->unsupportedJson();
}

void QmlOAuthClientInfo::setJson(const QJsonValue &json)
{
    auto info = QGVImpl::OAuthClientInfoImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    // The wrapper never holds a null object: unreadable JSON keeps the current one.
    if (!info)
        return;
    // The swap comes before connectSignals(), which links to whatever m_info holds, and before the
    // signals, so handlers read the new values. All four are emitted without comparing old and
    // new.
    m_info = info;
    connectSignals();
    emit oAuthModeChanged();
    emit clientIdChanged();
    emit clientSecretChanged();
    emit redirectUriChanged();
}

QmlEnums::OAuthMode QmlOAuthClientInfo::oAuthMode() const
{
    // The cast keeps the number, so both enums must give each mode the same value.
    return static_cast<QmlEnums::OAuthMode>(m_info->oAuthMode());
}

void QmlOAuthClientInfo::setOAuthMode(QmlEnums::OAuthMode oAuthMode)
{
    if (this->oAuthMode() == oAuthMode)
        return;
    m_info->setOAuthMode(static_cast<Qelvo::TerrikRuntime::OAuthMode>(oAuthMode));
    emit oAuthModeChanged();
}

QString QmlOAuthClientInfo::clientId() const
{
    return m_info->clientId();
}

void QmlOAuthClientInfo::setClientId(const QString &clientId)
{
    if (m_info->clientId() == clientId)
        return;
    m_info->setClientId(clientId);
    emit clientIdChanged();
}

QString QmlOAuthClientInfo::clientSecret() const
{
    return m_info->clientSecret();
}

void QmlOAuthClientInfo::setClientSecret(const QString &clientSecret)
{
    if (m_info->clientSecret() == clientSecret)
        return;
    m_info->setClientSecret(clientSecret);
    emit clientSecretChanged();
}

QString QmlOAuthClientInfo::redirectUri() const
{
    return m_info->redirectUri();
}

void QmlOAuthClientInfo::setRedirectUri(const QString &redirectUri)
{
    if (m_info->redirectUri() == redirectUri)
        return;
    m_info->setRedirectUri(redirectUri);
    emit redirectUriChanged();
}

QGVImpl::OAuthClientInfoImpl *QmlOAuthClientInfo::rtOAuthClientInfoImpl()
{
    // Goes stale when setJson() swaps the object and nobody else shares the old one.
    return m_info.get();
}

const QGVImpl::OAuthClientInfoImpl *QmlOAuthClientInfo::rtOAuthClientInfoImpl() const
{
    return m_info.get();
}

std::shared_ptr<QGVImpl::OAuthClientInfoImpl> QmlOAuthClientInfo::rtOAuthClientInfoImplSP()
{
    return m_info;
}

std::shared_ptr<QGVImpl::OAuthClientInfoImpl> QmlOAuthClientInfo::rtOAuthClientInfoImplSP() const
{
    return m_info;
}
