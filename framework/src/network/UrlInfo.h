/*
 * Lets QML bind to the parts of a single QUrl, which are computed from m_url on each read instead
 * of being stored. One write can change several parts at once, as authority does with host, port
 * and user info, so all the properties share urlChanged. The two delimiters are the only other
 * state that can change; they decide how the query is split into a map and joined again.
 */
#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>

// One URL with every component readable and writable from scripts, and its query as a map.
class UrlInfo : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString scheme READ scheme WRITE setScheme NOTIFY urlChanged)
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY urlChanged)
    Q_PROPERTY(QString topLevelDomain READ topLevelDomain NOTIFY urlChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY urlChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY urlChanged)
    Q_PROPERTY(QString userInfo READ userInfo WRITE setUserInfo NOTIFY urlChanged)
    Q_PROPERTY(QString authority READ authority WRITE setAuthority NOTIFY urlChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY urlChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY urlChanged)
    Q_PROPERTY(bool hasFragment READ hasFragment NOTIFY urlChanged)
    Q_PROPERTY(QString fragment READ fragment WRITE setFragment NOTIFY urlChanged)
    // -1 when the URL has none.
    Q_PROPERTY(int port READ port WRITE setPort NOTIFY urlChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY urlChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY urlChanged)
    Q_PROPERTY(bool isLocalFile READ isLocalFile NOTIFY urlChanged)
    Q_PROPERTY(QString localFile READ localFile WRITE setLocalFile NOTIFY urlChanged)
    Q_PROPERTY(bool hasQuery READ hasQuery NOTIFY urlChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY urlChanged)
    // Key to percent-decoded value; writing replaces the whole query.
    Q_PROPERTY(QVariantMap queryParameters READ queryParameters WRITE setQueryParameters NOTIFY urlChanged)
    // The delimiters govern only queryParameters; "&" and "=" by default.
    Q_PROPERTY(
        QString queryPairDelimiter READ queryPairDelimiter WRITE setQueryPairDelimiter NOTIFY urlChanged)
    Q_PROPERTY(
        QString queryValueDelimiter READ queryValueDelimiter WRITE setQueryValueDelimiter NOTIFY urlChanged)

public:
    explicit UrlInfo(QObject *parent = nullptr);
    explicit UrlInfo(const QUrl &url, QObject *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);

    QString scheme() const;
    void setScheme(const QString &scheme);
    QString host() const;
    void setHost(const QString &host);
    // Read-only, because it is derived from the host; change it through setHost().
    QString topLevelDomain() const;
    QString userName() const;
    void setUserName(const QString &userName);
    QString password() const;
    void setPassword(const QString &password);
    QString userInfo() const;
    void setUserInfo(const QString &userInfo);
    QString authority() const;
    void setAuthority(const QString &authority);
    QString path() const;
    void setPath(const QString &path);
    QString fileName() const;
    bool hasFragment() const;
    QString fragment() const;
    void setFragment(const QString &fragment);
    int port() const;
    void setPort(int port);
    // An empty URL is also not valid, so isEmpty tells "nothing set" from "could not be parsed".
    bool isEmpty() const;
    bool isValid() const;
    bool isLocalFile() const;
    QString localFile() const;
    void setLocalFile(const QString &localFile);
    bool hasQuery() const;
    QString query() const;
    // Takes the query without its leading "?". The text is stored as one piece, whatever the
    // delimiters are.
    void setQuery(const QString &query);
    QVariantMap queryParameters() const;
    // Values are written in their QVariant::toString() form, so a nested map or list ends up as an
    // empty value.
    void setQueryParameters(const QVariantMap &parameters);
    QString queryPairDelimiter() const;
    void setQueryPairDelimiter(const QString &delimiter);
    QString queryValueDelimiter() const;
    void setQueryValueDelimiter(const QString &delimiter);

    // This object's URL is the parent and the argument is the possible child.
    Q_INVOKABLE bool isParentOf(const QUrl &url) const;
    // Each replaces the URL, emits urlChanged and returns whether the new URL is valid.
    Q_INVOKABLE bool fromUserInput(const QString &userInput, const QString &workingDirectory = QString());
    // Parses the text as a URL, unlike fromUserInput(), which also guesses a missing scheme or a
    // local file.
    Q_INVOKABLE bool fromString(const QString &string);
    Q_INVOKABLE bool fromPercentEncoding(const QString &string);

signals:
    // Also emitted when a delimiter changes, so a handler cannot take it as proof that the URL
    // differs.
    void urlChanged();

private:
    bool replaceUrl(const QUrl &url);
    // An empty text selects defaultDelimiter; the caller passes the default that belongs to the
    // member it hands over.
    void setDelimiter(QChar &delimiter, const QString &text, QChar defaultDelimiter);

    // The member initialisers and the setters' empty-text case both use these constants, so a
    // reset gives the same delimiters as a new object.
    static constexpr char kDefaultPairDelimiter = '&';
    static constexpr char kDefaultValueDelimiter = '=';

    QUrl m_url;
    // QUrl::port() returns this when the URL names no port, so an http URL without one reports -1,
    // not 80.
    const int m_defaultPort = -1;
    // Changing a delimiter does not rewrite the query already in m_url; it applies to the next
    // read or write of queryParameters. The two should differ, or pairs and values cannot be told
    // apart.
    QChar m_queryPairDelimiter = QLatin1Char(kDefaultPairDelimiter);
    QChar m_queryValueDelimiter = QLatin1Char(kDefaultValueDelimiter);
};
