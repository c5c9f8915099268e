#pragma once

#include "LoadableImpl.h"
#include "RemoteResourceImpl.h"
#include "ServiceRequest.h"

#include <QJsonObject>
#include <QMetaType>

#include <functional>
#include <memory>

namespace QGVImpl {

class AuthenticationChallengeImpl;
class BasemapListImpl;
class PortalGroupListImpl;
class PortalInfoImpl;
class PortalItemImpl;
class PortalItemListImpl;
class PortalQueryParametersForGroupsImpl;
class PortalQueryParametersForItemsImpl;
class PortalQueryResultSetForGroupsImpl;
class PortalQueryResultSetForItemsImpl;
class PortalUserImpl;

// A portal reached over its REST interface under restUrl() = url + "/sharing/rest".
//
// What this core speaks and refuses:
// - Every request is a POST of a URL-encoded form with f=json and, once signed in, token. The token goes
//   only to the portal's own scheme, host and port, and never into a URL, an error or a log line.
//   Answers are capped at 64 MiB.
// - Sign-in is part of the load. A token credential is used as it is. A user name and password are sent
//   once, over https only, to /oauth2/token with grant_type "password"; over http the load fails. OAuth
//   client information raises an OAuth challenge whose authorizationUrl is restUrl + "/oauth2/authorize?
//   client_id=…&response_type=code&redirect_uri=…"; the code, or a stored refresh token, is exchanged at
//   /oauth2/token. Tokens are kept in the credential, and the credential in the credential cache under
//   the portal's URL. loginRequired without a credential raises a UsernamePassword challenge; without an
//   answer the load fails.
// - The load reads /portals/self into portalInfo and, when signed in, /community/users/<name> into
//   portalUser. Featured content and basemaps come from the self answer's group queries: first the group,
//   then its items.
// - Uploads (an item's data from a file: URL) are multipart forms with the file as the part "file";
//   an item's data is read from /content/items/<id>/data (download()).
// - Every operation ends with its completion signal, a failed one after errorOccurred.
class PortalImpl : public LoadableImpl,
                   public RemoteResourceImpl,
                   public std::enable_shared_from_this<PortalImpl>
{
    Q_OBJECT

public:
    using Answer = std::function<void(const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error)>;

    static constexpr qint64 MaximumAnswerBytes = 64 * 1024 * 1024;

    explicit PortalImpl(bool unused = false);
    ~PortalImpl() override;

    void setUrl(const QUrl &url) override;
    QUrl restUrl() const;
    bool loginRequired() const { return m_loginRequired; }
    void setLoginRequired(bool loginRequired) { m_loginRequired = loginRequired; }

    std::shared_ptr<PortalInfoImpl> portalInfo() const { return m_portalInfo; }
    std::shared_ptr<PortalUserImpl> portalUser() const { return m_portalUser; }
    std::shared_ptr<BasemapListImpl> basemaps() const { return m_basemaps; }
    std::shared_ptr<PortalItemListImpl> featuredItems() const { return m_featuredItems; }
    std::shared_ptr<PortalGroupListImpl> featuredGroups() const { return m_featuredGroups; }
    std::shared_ptr<PortalItemListImpl> homepageFeaturedContent() const { return m_homepageFeaturedContent; }
    bool isSignedIn() const { return !m_token.isEmpty(); }

    void fetchBasemaps();
    void fetchFeaturedItems();
    void fetchFeaturedGroups();
    void fetchHomepageFeaturedContent();
    void findItems(const std::shared_ptr<PortalQueryParametersForItemsImpl> &queryParameters);
    void findGroups(const std::shared_ptr<PortalQueryParametersForGroupsImpl> &queryParameters);

    // POSTs the form to restUrl() + path (segments already percent-encoded) with f=json and the token,
    // as a multipart form when files are given; done runs once, with the answer's object or its error,
    // unless context is gone.
    void post(QObject *context, const QString &path, ServiceRequest::Form form, const Answer &done,
        const QList<ServiceRequest::FilePart> &files = {}) const;
    // POSTs the token (no f=json: the answer is the data itself) to restUrl() + path and hands the answer's
    // bytes to receive; done gets null or the error. A small answer that is only a portal error object is
    // that error: such an answer never reaches receive's caller as data, as it is held back until then.
    void download(QObject *context, const QString &path, const ServiceRequest::Receiver &receive,
        const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &done) const;
    // Runs then once this portal has loaded (loading it, or trying again, when it has not), with the
    // load's error, unless context is gone.
    void whenLoaded(
        QObject *context, const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &then);
    // An operation of an object of a portal: POSTs as post() does; a refusal ({"success": false}) is an
    // error too, and any error goes through owner's errorOccurred before done. Without a portal, done gets
    // missing as the error, later.
    static void operation(ObjectImpl *owner, const std::shared_ptr<PortalImpl> &portal,
        const QString &missing, const QString &path, const ServiceRequest::Form &form, const Answer &done,
        const QList<ServiceRequest::FilePart> &files = {});
    // The form of an item's data from a URL: a file: URL's file as the part "file" (named fileName, else
    // the file's own name), an http(s) URL as the field "url" (and "fileName") for the portal to fetch.
    // False with the refusal for any other URL.
    static bool dataSource(const QUrl &from, const QString &fileName, ServiceRequest::Form *form,
        QList<ServiceRequest::FilePart> *files, QString *refusal);
    // A path segment from a name or id.
    static QString segment(const QString &text);

signals:
    void findItemsCompleted(const std::shared_ptr<QGVImpl::PortalQueryResultSetForItemsImpl> &resultSet);
    void findGroupsCompleted(const std::shared_ptr<QGVImpl::PortalQueryResultSetForGroupsImpl> &resultSet);
    void basemapsChanged();
    void featuredItemsChanged();
    void featuredGroupsChanged();
    void homepageFeaturedContentChanged();

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override;

private:
    using ItemsDone = std::function<void(
        const QList<std::shared_ptr<PortalItemImpl>> &items, const std::shared_ptr<ErrorImpl> &)>;

    void signIn(const LoadDone &done, int challenges);
    void challenge(const LoadDone &done, int challenges);
    void oAuthChallenge(const LoadDone &done, int challenges);
    void exchangeToken(const ServiceRequest::Form &form, const LoadDone &done);
    void readSelf(const LoadDone &done);
    void itemsOfGroupQuery(const QString &groupQuery, int count, const ItemsDone &done);
    // The items of the group a query finds into list, then changed (after errorOccurred on failure).
    void fetchGroupItems(const QString &groupQuery, int count,
        const std::shared_ptr<PortalItemListImpl> &list, void (PortalImpl::*changed)());
    void fillItems(
        const std::shared_ptr<PortalItemListImpl> &list, const QList<std::shared_ptr<PortalItemImpl>> &items);
    ServiceRequest::Request request(const QString &path, ServiceRequest::Form form) const;
    // One search of findItems or findGroups: the result set, or null after errorOccurred.
    template<typename ResultSet, typename Parameters>
    void find(const QString &path, const std::shared_ptr<Parameters> &queryParameters,
        void (PortalImpl::*completed)(const std::shared_ptr<ResultSet> &));
    std::shared_ptr<ErrorImpl> failure(const QString &message) const;

    bool m_loginRequired = false;
    QString m_token;
    QString m_signedInUsername;
    // Tells a running load from one started after a cancel.
    int m_loadRun = 0;
    std::shared_ptr<AuthenticationChallengeImpl> m_challenge;
    std::shared_ptr<PortalInfoImpl> m_portalInfo;
    std::shared_ptr<PortalUserImpl> m_portalUser;
    std::shared_ptr<BasemapListImpl> m_basemaps;
    std::shared_ptr<PortalItemListImpl> m_featuredItems;
    std::shared_ptr<PortalGroupListImpl> m_featuredGroups;
    std::shared_ptr<PortalItemListImpl> m_homepageFeaturedContent;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalImpl>)
