/*
 * Loads a portal in two stages and then serves searches over the same request path. loadContent
 * signs in, with a credential at hand or by a challenge to the application, and readSelf then
 * fetches the portal's description and the signed-in user. The callbacks of a load compare their
 * run number with m_loadRun, so a newer load or a cancel silences the older one. Signing in leaves
 * the token in m_token, which request adds to later forms. The basemap and featured content
 * methods need the loaded portal info and emit their changed signal even after an error.
 */
#include "PortalImpl.h"

#include "AuthenticationChallengeImpl.h"
#include "AuthenticationManagerImpl.h"
#include "BasemapImpl.h"
#include "BasemapListImpl.h"
#include "CoreScheduler.h"
#include "CredentialCacheImpl.h"
#include "CredentialImpl.h"
#include "ErrorImpl.h"
#include "OAuthClientInfoImpl.h"
#include "PortalGroupImpl.h"
#include "PortalGroupListImpl.h"
#include "PortalInfoImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemListImpl.h"
#include "PortalJson.h"
#include "PortalQueryParametersImpl.h"
#include "PortalQueryResultSetImpl.h"
#include "PortalUserImpl.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>

namespace QGVImpl {

using namespace Qelvo::TerrikRuntime;

namespace {

// A user who keeps cancelling or giving wrong answers is not asked for ever.
constexpr int portalMaximumChallenges = 3;
// No second page is asked for, so results past the hundredth do not show up.
constexpr int portalFeaturedCount = 100;
// OAuth's out-of-band redirect: the user gets the code to copy instead of being sent to an
// address. The authorization and the code exchange both fall back to it, as OAuth wants the same
// redirect URI in both.
const QString portalDefaultRedirectUri = QStringLiteral("urn:ietf:wg:oauth:2.0:oob");

// Scheme and host are compared without regard to case. A URL that names no port gives -1, so an
// explicit 443 does not equal an https URL without a port.
bool portalSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

} // namespace

PortalImpl::PortalImpl(bool)
    : m_basemaps(std::make_shared<BasemapListImpl>())
    , m_featuredItems(std::make_shared<PortalItemListImpl>())
    , m_featuredGroups(std::make_shared<PortalGroupListImpl>())
    , m_homepageFeaturedContent(std::make_shared<PortalItemListImpl>())
{
    // Registered by name so that signals carrying these pointers can also cross queued
    // connections.
    qRegisterMetaType<std::shared_ptr<QGVImpl::PortalQueryResultSetForItemsImpl>>(
        "std::shared_ptr<QGVImpl::PortalQueryResultSetForItemsImpl>");
    qRegisterMetaType<std::shared_ptr<QGVImpl::PortalQueryResultSetForGroupsImpl>>(
        "std::shared_ptr<QGVImpl::PortalQueryResultSetForGroupsImpl>");
}

PortalImpl::~PortalImpl() = default;

void PortalImpl::setUrl(const QUrl &url)
{
    // restUrl appends to this path, so a query, fragment or trailing slash would get in the way:
    // "/portal/" becomes "/portal" here and "/portal/sharing/rest" there.
    QUrl clean = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    RemoteResourceImpl::setUrl(clean);
}

QUrl PortalImpl::restUrl() const
{
    QUrl rest = url();
    rest.setPath(rest.path() + QStringLiteral("/sharing/rest"));
    return rest;
}

QString PortalImpl::segment(const QString &text)
{
    // Escapes "/", "?" and "&" as well, so the text stays a single path segment or query value:
    // "a/b" gives "a%2Fb".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool PortalImpl::dataSource(const QUrl &from, const QString &fileName, ServiceRequest::Form *form,
    QList<ServiceRequest::FilePart> *files, QString *refusal)
{
    // A local file is uploaded as a file part named "file", while a web address goes out only as a
    // form field, with none of its bytes. Exactly one of form and files is extended on success,
    // and neither on refusal.
    if (from.isLocalFile()) {
        ServiceRequest::FilePart part;
        part.name = QStringLiteral("file");
        part.path = from.toLocalFile();
        part.fileName = fileName;
        files->append(part);
        return true;
    }
    const QString scheme = from.scheme().toLower();
    // The refusal text leaves out user info and query, since both can carry credentials.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        *refusal = QStringLiteral("An item's data cannot come from this URL: %1")
                       .arg(from.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        return false;
    }
    form->append({ QStringLiteral("url"), from.toString() });
    if (!fileName.isEmpty())
        form->append({ QStringLiteral("fileName"), fileName });
    return true;
}

std::shared_ptr<ErrorImpl> PortalImpl::failure(const QString &message) const
{
    return std::make_shared<ErrorImpl>(message, ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

ServiceRequest::Request PortalImpl::request(const QString &path, ServiceRequest::Form form) const
{
    QUrl target = restUrl();
    // The path may already hold escapes made by segment. Tolerant mode keeps "%2F" as it is, where
    // setPath's default mode would turn its percent sign into "%25".
    target.setPath(target.path() + path, QUrl::TolerantMode);
    if (!m_token.isEmpty() && portalSameOrigin(target, url()))
        form.append(qMakePair(QStringLiteral("token"), m_token));
    ServiceRequest::Request request;
    request.url = target;
    // Posting puts the token into the body, so it does not appear in the URL.
    request.post = true;
    request.form = form;
    request.authorizationHeader = false;
    return request;
}

void PortalImpl::post(QObject *context, const QString &path, ServiceRequest::Form form, const Answer &done,
    const QList<ServiceRequest::FilePart> &files) const
{
    // Asks the portal for JSON, which PortalJson::read parses below.
    form.append(qMakePair(QStringLiteral("f"), QStringLiteral("json")));
    ServiceRequest::Request request = this->request(path, form);
    request.files = files;
    ServiceRequest::send(
        context, request, this, MaximumAnswerBytes, [done](const ServiceRequest::Answer &answer) {
            std::shared_ptr<ErrorImpl> error;
            // Network failures, HTTP errors and error objects in the body all end up in error, so
            // callers have a single pointer to test.
            const QJsonObject object = PortalJson::read(
                answer.body, answer.httpStatus, answer.error, answer.networkFailure, &error);
            done(object, error);
        });
}

void PortalImpl::download(QObject *context, const QString &path, const ServiceRequest::Receiver &receive,
    const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &done) const
{
    // The first bytes wait until they are known not to be a portal error object.
    constexpr int held = 4096;
    // Shared between the receiver, which fills it, and the final handler, which looks at what was
    // held back.
    auto head = std::make_shared<QByteArray>();
    auto passing = std::make_shared<bool>(false);
    ServiceRequest::Request request = this->request(path, {});
    // With two blocks of 3,000 bytes, the first is held, as 3,000 is within 4,096. The second
    // brings the head to 6,000, which goes to receive in one piece, and later blocks pass straight
    // through. The return value is the receiver's own, so its refusal reaches the sender of the
    // blocks.
    request.receive = [receive, head, passing](const QByteArray &block) {
        if (*passing)
            return receive(block);
        head->append(block);
        if (head->size() <= held)
            return true;
        *passing = true;
        return receive(*head);
    };
    ServiceRequest::send(
        context, request, this, -1, [done, receive, head, passing](const ServiceRequest::Answer &answer) {
            std::shared_ptr<ErrorImpl> error;
            if (!answer.ok()) {
                PortalJson::read(answer.body, answer.httpStatus, answer.error, answer.networkFailure, &error);
            } else if (!*passing) {
                // Nothing has passed yet, so the head is the whole body. An object with an "error"
                // member is the portal's refusal; other content is a short file that still has to
                // be handed to receive. An empty body is neither, and ends without an error.
                const QJsonObject object = QJsonDocument::fromJson(*head).object();
                if (object.contains(QLatin1String("error")))
                    PortalJson::read(*head, answer.httpStatus, QString(), false, &error);
                else if (!head->isEmpty() && !receive(*head))
                    error = std::make_shared<ErrorImpl>(QStringLiteral("The item's data could not be kept."),
                        ExtendedErrorType::ExtendedErrorTypeFileIOError, QString());
            }
            done(error);
        });
}

// Calls then once with the outcome of loading. For a loaded portal that happens before this method
// returns, so callers must not count on a later call.
void PortalImpl::whenLoaded(
    QObject *context, const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &then)
{
    if (loadStatus() == LoadStatus::LoadStatusLoaded) {
        then(nullptr);
        return;
    }
    // Shared so that the handler can disconnect itself; otherwise a later load of the same portal
    // would call then again.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        this, &PortalImpl::doneLoading, context, [connection, then](const std::shared_ptr<ErrorImpl> &error) {
            QObject::disconnect(*connection);
            then(error);
        });
    // The load starts only after the handler is connected, so even a load that ends at once is
    // noticed.
    if (loadStatus() == LoadStatus::LoadStatusFailedToLoad)
        retryLoad();
    else
        load();
}

// Runs one request on behalf of an owner, such as an item, and reports failures through the
// owner's errorOccurred before done is called. The missing text is the error message for an owner
// without a portal.
void PortalImpl::operation(ObjectImpl *owner, const std::shared_ptr<PortalImpl> &portal,
    const QString &missing, const QString &path, const ServiceRequest::Form &form, const Answer &done,
    const QList<ServiceRequest::FilePart> &files)
{
    QPointer<ObjectImpl> self(owner);
    if (!portal) {
        CoreScheduler::post(owner, [self, done, missing] {
            const auto failure
                = std::make_shared<ErrorImpl>(missing, ExtendedErrorType::ExtendedErrorTypeNone, QString());
            emit self->errorOccurred(failure);
            done({}, failure);
        });
        return;
    }
    portal->post(
        owner, path, form,
        [self, done](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            // With the owner gone there is nobody to report to, and done is not called.
            if (!self)
                return;
            std::shared_ptr<ErrorImpl> failure = error;
            // {"success": false} is a refusal even with HTTP 200.
            if (!failure && answer.contains(QLatin1String("success"))
                && !answer.value(QLatin1String("success")).toBool())
                failure = std::make_shared<ErrorImpl>(QStringLiteral("The portal refused the operation."),
                    ExtendedErrorType::ExtendedErrorTypeNone, QString());
            if (failure)
                emit self->errorOccurred(failure);
            // Called after success and failure alike; on failure the answer may still hold what
            // the portal sent.
            done(answer, failure);
        },
        files);
}

void PortalImpl::loadContent(const LoadDone &done)
{
    // Each load takes a new number. If load 3 is still waiting when load 4 starts, its answers
    // find m_loadRun at 4 and return without touching anything.
    const int run = ++m_loadRun;
    // Signing in sets these again; leftovers from an earlier load must not count as a sign-in.
    m_token.clear();
    m_signedInUsername.clear();
    if (!url().isValid() || url().host().isEmpty()) {
        done(failure(QStringLiteral("The portal has no valid URL.")));
        return;
    }
    QPointer<PortalImpl> self(this);
    signIn(
        [self, run, done](const std::shared_ptr<ErrorImpl> &error) {
            if (!self || run != self->m_loadRun)
                return;
            if (error) {
                done(error);
                return;
            }
            self->readSelf(done);
        },
        0);
}

void PortalImpl::cancelContent()
{
    // Makes the callbacks still under way stale: they return without calling done.
    ++m_loadRun;
    m_challenge.reset();
}

// Tries the ways to a token in order: one already in the credential, then a refresh token, a
// one-time code and a password. The user is asked only when none of these is left. The challenges
// count starts at 0 and grows by one with each answer that leads back here, which is what bounds
// the asking.
void PortalImpl::signIn(const LoadDone &done, int challenges)
{
    auto *manager = AuthenticationManagerImpl::instance();
    std::shared_ptr<CredentialImpl> credential = this->credential();
    // The cache is consulted only when the portal has no credential of its own; a find is stored
    // on the portal, where exchangeToken expects it.
    if (!credential && manager->credentialCacheEnabled()) {
        credential = manager->credentialCache()->credential(url());
        if (credential)
            setCredential(credential);
    }
    if (!credential) {
        // Without a required login the load goes on anonymously, with an empty token.
        if (m_loginRequired)
            challenge(done, challenges);
        else
            done(nullptr);
        return;
    }
    // No request is made for a token at hand, so m_signedInUsername stays empty, and readSelf
    // depends on the user named in the portal's answer.
    if (!credential->token().isEmpty()) {
        m_token = credential->token();
        done(nullptr);
        return;
    }
    if (auto client = credential->oAuthClientInfo()) {
        // A refresh token comes first because it needs nobody to answer.
        if (!credential->oAuthRefreshToken().isEmpty()) {
            exchangeToken({ { QStringLiteral("grant_type"), QStringLiteral("refresh_token") },
                              { QStringLiteral("refresh_token"), credential->oAuthRefreshToken() },
                              { QStringLiteral("client_id"), client->clientId() } },
                done);
            return;
        }
        if (!credential->oAuthAuthorizationCode().isEmpty()) {
            // Copied before the credential is emptied, since the exchange below still sends it.
            const QString code = credential->oAuthAuthorizationCode();
            // A code is good for one exchange.
            credential->setOAuthAuthorizationCode(QString());
            exchangeToken(
                { { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
                    { QStringLiteral("code"), code }, { QStringLiteral("client_id"), client->clientId() },
                    { QStringLiteral("redirect_uri"),
                        client->redirectUri().isEmpty() ? portalDefaultRedirectUri
                                                        : client->redirectUri() } },
                done);
            return;
        }
        // Neither a refresh token nor a code is left, so only the user can allow the access.
        oAuthChallenge(done, challenges);
        return;
    }
    if (!credential->username().isEmpty()) {
        // A password never travels in the clear.
        if (url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
            done(failure(QStringLiteral("Signing in with a user name and password needs https: %1")
                             .arg(ServiceRequest::displayUrl(url()))));
            return;
        }
        exchangeToken({ { QStringLiteral("grant_type"), QStringLiteral("password") },
                          { QStringLiteral("username"), credential->username() },
                          { QStringLiteral("password"), credential->password() } },
            done);
        return;
    }
    // A credential with no token, OAuth client or user name counts as none.
    if (m_loginRequired)
        challenge(done, challenges);
    else
        done(nullptr);
}

void PortalImpl::challenge(const LoadDone &done, int challenges)
{
    auto *manager = AuthenticationManagerImpl::instance();
    // Questions go out with counts 0, 1 and 2; at 3 the load fails. Without a receiver nobody
    // could answer, and the load would wait for ever, so it fails at once.
    if (challenges >= portalMaximumChallenges || manager->challengeReceiverCount() == 0) {
        done(failure(QStringLiteral("The portal %1 requires a sign-in and no credential was given.")
                         .arg(ServiceRequest::displayUrl(url()))));
        return;
    }
    auto challenge = std::make_shared<AuthenticationChallengeImpl>();
    challenge->setAuthenticationChallengeType(
        AuthenticationChallengeType::AuthenticationChallengeTypeUsernamePassword);
    challenge->setRequestUrl(restUrl());
    challenge->setAuthenticatingHost(url().adjusted(QUrl::RemovePath));
    challenge->setFailureCount(challenges);
    // Keeps the challenge alive while it waits. The handler below holds only a raw pointer, as a
    // shared one stored in the challenge's own connection would keep it from ever being freed.
    m_challenge = challenge;
    const int run = m_loadRun;
    QPointer<PortalImpl> self(this);
    AuthenticationChallengeImpl *raw = challenge.get();
    connect(raw, &AuthenticationChallengeImpl::answered, this, [self, raw, run, done, challenges] {
        if (!self || run != self->m_loadRun)
            return;
        // One answer is enough: further signals from this challenge no longer reach the portal.
        disconnect(raw, nullptr, self, nullptr);
        const auto answer = raw->answer();
        auto credential = raw->answeredCredential();
        // Only a user name with password or a ready credential, of a known authentication type,
        // leads to another sign-in. All other answers end the load as cancelled.
        if ((answer == AuthenticationChallengeImpl::Answer::UsernamePassword
                || answer == AuthenticationChallengeImpl::Answer::Credential)
            && credential
            && credential->authenticationType() != AuthenticationType::AuthenticationTypeUnknown) {
            self->setCredential(credential);
            self->signIn(done, challenges + 1);
            return;
        }
        done(std::make_shared<ErrorImpl>(ErrorImpl::CodeCanceled));
    });
    // Emitted last, so a receiver that answers within the signal finds the handler connected.
    emit manager->authenticationChallenge(challenge);
}

// Asks the application to have the user authorize access at the portal's authorize page and to
// answer with the code shown there. The credential must already be set and have an OAuth client,
// as signIn has checked.
void PortalImpl::oAuthChallenge(const LoadDone &done, int challenges)
{
    auto *manager = AuthenticationManagerImpl::instance();
    auto credential = this->credential();
    auto client = credential->oAuthClientInfo();
    if (challenges >= portalMaximumChallenges || manager->challengeReceiverCount() == 0) {
        done(failure(QStringLiteral("The portal %1 needs an OAuth authorization and nobody was asked for it.")
                         .arg(ServiceRequest::displayUrl(url()))));
        return;
    }
    QUrl authorize = restUrl();
    authorize.setPath(authorize.path() + QStringLiteral("/oauth2/authorize"));
    QUrlQuery query;
    // Values are encoded before they enter the query, so an "&" or "+" in a redirect URI stays
    // part of its value. Strict mode below then takes the finished query as it is.
    query.addQueryItem(QStringLiteral("client_id"), segment(client->clientId()));
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("redirect_uri"),
        segment(client->redirectUri().isEmpty() ? portalDefaultRedirectUri : client->redirectUri()));
    authorize.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    auto challenge = std::make_shared<AuthenticationChallengeImpl>();
    challenge->setAuthenticationChallengeType(AuthenticationChallengeType::AuthenticationChallengeTypeOAuth);
    challenge->setRequestUrl(restUrl());
    challenge->setAuthenticatingHost(url().adjusted(QUrl::RemovePath));
    challenge->setAuthorizationUrl(authorize);
    challenge->setProposedCredential(credential);
    challenge->setFailureCount(challenges);
    m_challenge = challenge;
    const int run = m_loadRun;
    QPointer<PortalImpl> self(this);
    AuthenticationChallengeImpl *raw = challenge.get();
    connect(
        raw, &AuthenticationChallengeImpl::answered, this, [self, raw, run, done, challenges, credential] {
            if (!self || run != self->m_loadRun)
                return;
            disconnect(raw, nullptr, self, nullptr);
            if (raw->answer() == AuthenticationChallengeImpl::Answer::OAuthAuthorizationCode
                && !raw->answeredOAuthAuthorizationCode().isEmpty()) {
                // The code travels through the credential: signIn finds it there, clears it and
                // exchanges it.
                credential->setOAuthAuthorizationCode(raw->answeredOAuthAuthorizationCode());
                self->signIn(done, challenges + 1);
                return;
            }
            done(std::make_shared<ErrorImpl>(ErrorImpl::CodeCanceled));
        });
    emit manager->authenticationChallenge(challenge);
}

// Trades a grant (refresh token, code or password) for an access token and writes the result into
// the portal's credential. All three use the same form post and differ only in its fields.
void PortalImpl::exchangeToken(const ServiceRequest::Form &form, const LoadDone &done)
{
    const int run = m_loadRun;
    QPointer<PortalImpl> self(this);
    // The grant is the one request that goes without a token.
    m_token.clear();
    post(this, QStringLiteral("/oauth2/token"), form,
        [self, run, done](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            if (!self || run != self->m_loadRun)
                return;
            if (error) {
                done(error);
                return;
            }
            const QString accessToken = PortalJson::text(answer, "access_token");
            // An answer without an error can still lack the token, and nothing has been stored up
            // to here.
            if (accessToken.isEmpty()) {
                done(self->failure(QStringLiteral("The portal's sign-in answer has no access token.")));
                return;
            }
            auto credential = self->credential();
            credential->setToken(accessToken);
            const qint64 expiresIn = PortalJson::integer(answer, "expires_in", 0);
            // Takes a lifetime above zero and below ten years of 365 days, which is 315,360,000
            // seconds. An answer of 3600 sets the expiry one hour from now; a missing or outlying
            // value leaves the old one.
            if (expiresIn > 0 && expiresIn < 10LL * 365 * 24 * 3600)
                credential->setTokenExpiry(QDateTime::currentDateTimeUtc().addSecs(expiresIn));
            const QString refreshToken = PortalJson::text(answer, "refresh_token");
            // OAuth lets a server leave out a new refresh token, in which case the old one stays
            // in use.
            if (!refreshToken.isEmpty())
                credential->setOAuthRefreshToken(refreshToken);
            QUrl tokenService = self->restUrl();
            tokenService.setPath(tokenService.path() + QStringLiteral("/oauth2/token"));
            credential->setTokenServiceUrl(tokenService);
            self->m_token = accessToken;
            // Kept for readSelf, as the fallback when the portal's description names no user.
            self->m_signedInUsername = PortalJson::text(answer, "username");
            auto *manager = AuthenticationManagerImpl::instance();
            // Stored under the portal's URL, the same key signIn looks up.
            if (manager->credentialCacheEnabled())
                manager->credentialCache()->setCredential(credential, self->url());
            done(nullptr);
        });
}

// Second stage of loading: reads the portal's description and, for a signed-in portal with a known
// user name, that user's data. Done is called only after the last request needed, so a loaded
// portal has both.
void PortalImpl::readSelf(const LoadDone &done)
{
    const int run = m_loadRun;
    QPointer<PortalImpl> self(this);
    post(this, QStringLiteral("/portals/self"), {},
        [self, run, done](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            if (!self || run != self->m_loadRun)
                return;
            if (error) {
                done(error);
                return;
            }
            const auto portal = self->weak_from_this().lock();
            self->m_portalInfo = std::make_shared<PortalInfoImpl>(answer, portal);
            QString username = PortalJson::text(answer.value(QLatin1String("user")).toObject(), "username");
            if (username.isEmpty())
                username = self->m_signedInUsername;
            // An anonymous load ends here; the reset removes the user of an earlier load.
            if (!self->isSignedIn() || username.isEmpty()) {
                self->m_portalUser.reset();
                done(nullptr);
                return;
            }
            self->post(self, QStringLiteral("/community/users/") + segment(username), {},
                [self, run, done, portal](const QJsonObject &user, const std::shared_ptr<ErrorImpl> &error) {
                    if (!self || run != self->m_loadRun)
                        return;
                    // A failed user request fails the whole load, although the portal info has
                    // already been replaced.
                    if (error) {
                        done(error);
                        return;
                    }
                    auto portalUser = std::make_shared<PortalUserImpl>();
                    portalUser->adopt(user, portal);
                    self->m_portalUser = portalUser;
                    portalUser->load();
                    done(nullptr);
                });
        });
}

// Finds items in two requests: the first looks for the group that matches the query, the second
// lists that group's items. Done gets either items or an error, and is called before this method
// returns when there is nothing to ask.
void PortalImpl::itemsOfGroupQuery(const QString &groupQuery, int count, const ItemsDone &done)
{
    if (!m_portalInfo) {
        done({}, failure(QStringLiteral("The portal is not loaded.")));
        return;
    }
    // A portal that names no such group is no failure: the result is an empty list.
    if (groupQuery.isEmpty()) {
        done({}, nullptr);
        return;
    }
    QPointer<PortalImpl> self(this);
    post(this, QStringLiteral("/community/groups"),
        { { QStringLiteral("q"), groupQuery }, { QStringLiteral("start"), QStringLiteral("1") },
            { QStringLiteral("num"), QStringLiteral("1") } },
        [self, count, done](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            if (!self)
                return;
            if (error) {
                done({}, error);
                return;
            }
            // Only the first match counts. With no results, at(0) gives an undefined value,
            // toObject an empty object, and the missing id then ends the search with an empty
            // list.
            const QJsonObject group = answer.value(QLatin1String("results")).toArray().at(0).toObject();
            const QString groupId = PortalJson::text(group, "id");
            if (groupId.isEmpty()) {
                done({}, nullptr);
                return;
            }
            auto parameters = std::make_shared<PortalQueryParametersForItemsImpl>();
            parameters->setGroupId(groupId);
            parameters->setLimit(count);
            self->post(self, QStringLiteral("/search"), parameters->form(QString()),
                [self, done](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
                    if (!self)
                        return;
                    if (error) {
                        done({}, error);
                        return;
                    }
                    QList<std::shared_ptr<PortalItemImpl>> items;
                    const auto portal = self->weak_from_this().lock();
                    const QJsonArray results = answer.value(QLatin1String("results")).toArray();
                    for (const QJsonValue &result : results) {
                        // Entries that are no JSON objects are skipped, so there can be fewer
                        // items than results.
                        if (result.isObject())
                            items.append(PortalItemImpl::fromJsonObject(result.toObject(), portal));
                    }
                    done(items, nullptr);
                });
        });
}

void PortalImpl::fillItems(
    const std::shared_ptr<PortalItemListImpl> &list, const QList<std::shared_ptr<PortalItemImpl>> &items)
{
    // Refills the existing list instead of making a new one, so whoever holds the list sees the
    // new items.
    list->clear();
    for (const auto &item : items)
        list->append(item);
}

void PortalImpl::fetchBasemaps()
{
    const QString query = m_portalInfo ? m_portalInfo->basemapGalleryGroupQuery() : QString();
    // Capturing this without a guard works because itemsOfGroupQuery calls back only while the
    // portal exists.
    itemsOfGroupQuery(query, portalFeaturedCount,
        [this](const QList<std::shared_ptr<PortalItemImpl>> &items, const std::shared_ptr<ErrorImpl> &error) {
            if (error) {
                emit errorOccurred(error);
            } else {
                // Cleared only after a good answer; an error leaves the earlier basemaps in place.
                m_basemaps->clear();
                for (const auto &item : items) {
                    auto basemap = std::make_shared<BasemapImpl>();
                    basemap->setName(item->title());
                    basemap->setItem(item);
                    m_basemaps->append(basemap);
                }
            }
            // Also emitted after an error, so that a waiting caller learns the fetch is over.
            emit basemapsChanged();
        });
}

// Shared body of the two item fetches: the caller names the list to fill and, by member pointer,
// the signal to emit at the end.
void PortalImpl::fetchGroupItems(const QString &groupQuery, int count,
    const std::shared_ptr<PortalItemListImpl> &list, void (PortalImpl::*changed)())
{
    itemsOfGroupQuery(groupQuery, count,
        [this, list, changed](
            const QList<std::shared_ptr<PortalItemImpl>> &items, const std::shared_ptr<ErrorImpl> &error) {
            if (error) {
                emit errorOccurred(error);
            } else {
                fillItems(list, items);
            }
            emit(this->*changed)();
        });
}

void PortalImpl::fetchFeaturedItems()
{
    fetchGroupItems(m_portalInfo ? m_portalInfo->featuredItemsGroupQuery() : QString(), portalFeaturedCount,
        m_featuredItems, &PortalImpl::featuredItemsChanged);
}

void PortalImpl::fetchHomepageFeaturedContent()
{
    const QString query = m_portalInfo ? m_portalInfo->homePageFeaturedContentGroupQuery() : QString();
    // A count of zero or less means the portal set none, and the usual hundred is asked for.
    const int count = m_portalInfo && m_portalInfo->homePageFeaturedContentCount() > 0
        ? m_portalInfo->homePageFeaturedContentCount()
        : portalFeaturedCount;
    fetchGroupItems(query, count, m_homepageFeaturedContent, &PortalImpl::homepageFeaturedContentChanged);
}

void PortalImpl::fetchFeaturedGroups()
{
    if (!m_portalInfo) {
        emit errorOccurred(failure(QStringLiteral("The portal is not loaded.")));
        emit featuredGroupsChanged();
        return;
    }
    // One search per query, in order; the groups of all of them together.
    auto queries = std::make_shared<QStringList>(m_portalInfo->featuredGroupsQueries());
    // Collects the groups apart from m_featuredGroups, so the visible list changes only when all
    // queries have succeeded.
    auto groups = std::make_shared<QList<std::shared_ptr<PortalGroupImpl>>>();
    auto next = std::make_shared<std::function<void()>>();
    QPointer<PortalImpl> self(this);
    *next = [self, queries, groups, next] {
        if (!self)
            return;
        // Reached after the last query, or at once when there are none; in that case the list is
        // emptied.
        if (queries->isEmpty()) {
            self->m_featuredGroups->clear();
            for (const auto &group : qAsConst(*groups))
                self->m_featuredGroups->append(group);
            emit self->featuredGroupsChanged();
            *next = nullptr;
            return;
        }
        // Taking the query off the list is what moves the chain on. With queries A and B, A's
        // answer starts B, and B's answer finds the list empty and publishes the groups of both.
        const QString query = queries->takeFirst();
        self->post(self, QStringLiteral("/community/groups"),
            { { QStringLiteral("q"), query },
                { QStringLiteral("num"), QString::number(portalFeaturedCount) } },
            [self, groups, next](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
                if (!self)
                    return;
                // One failed query ends the chain: the remaining queries are not sent, and the
                // groups gathered so far are dropped.
                if (error) {
                    emit self->errorOccurred(error);
                    emit self->featuredGroupsChanged();
                    *next = nullptr;
                    return;
                }
                const auto portal = self->weak_from_this().lock();
                const QJsonArray results = answer.value(QLatin1String("results")).toArray();
                for (const QJsonValue &result : results) {
                    if (result.isObject())
                        groups->append(std::make_shared<PortalGroupImpl>(result.toObject(), portal));
                }
                (*next)();
            });
    };
    (*next)();
}

// Common search for items and groups: the result set type is named by the caller, the parameter
// type is deduced. The completed signal carries null on failure, after errorOccurred.
template<typename ResultSet, typename Parameters>
void PortalImpl::find(const QString &path, const std::shared_ptr<Parameters> &queryParameters,
    void (PortalImpl::*completed)(const std::shared_ptr<ResultSet> &))
{
    if (!queryParameters) {
        emit errorOccurred(failure(QStringLiteral("No query parameters.")));
        emit(this->*completed)(nullptr);
        return;
    }
    // The result set keeps the parameters as they were when the search started.
    const auto asked = queryParameters->page(queryParameters->startIndex());
    // Empty while the portal info is not loaded, so a search can start before loading.
    const QString organization = m_portalInfo ? m_portalInfo->organizationId() : QString();
    QPointer<PortalImpl> self(this);
    post(this, path, asked->form(organization),
        [self, asked, completed](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            if (!self)
                return;
            if (error) {
                emit self->errorOccurred(error);
                emit(self->*completed)(nullptr);
                return;
            }
            // The result set keeps the parameters asked with and the portal, next to the answer it
            // is built from.
            emit(self->*completed)(std::make_shared<ResultSet>(answer, asked, self->weak_from_this().lock()));
        });
}

void PortalImpl::findItems(const std::shared_ptr<PortalQueryParametersForItemsImpl> &queryParameters)
{
    find<PortalQueryResultSetForItemsImpl>(
        QStringLiteral("/search"), queryParameters, &PortalImpl::findItemsCompleted);
}

void PortalImpl::findGroups(const std::shared_ptr<PortalQueryParametersForGroupsImpl> &queryParameters)
{
    // Uses the same path as the group lookups above, but with the caller's own parameters.
    find<PortalQueryResultSetForGroupsImpl>(
        QStringLiteral("/community/groups"), queryParameters, &PortalImpl::findGroupsCompleted);
}

} // namespace QGVImpl
