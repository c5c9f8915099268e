/*
 * Reads each URL component out of m_url and writes it back through QUrl's own setters. A component
 * setter first compares the new value with what its getter returns and leaves silently when they
 * match; otherwise it changes m_url and then emits urlChanged, so handlers already see the new
 * URL. setQueryParameters() and replaceUrl() make no such comparison and emit on every call. The
 * query map is parsed anew on each read, with the delimiters set at that moment.
 */
#include "UrlInfo.h"

#include "FrameworkLogging.h"

#include <QUrlQuery>

UrlInfo::UrlInfo(QObject *parent)
    : QObject(parent)
{ }

UrlInfo::UrlInfo(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
{ }

void UrlInfo::setUrl(const QUrl &url)
{
    // Without this test a two-way binding on the URL could keep triggering itself.
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
}

QString UrlInfo::scheme() const
{
    return m_url.scheme();
}

void UrlInfo::setScheme(const QString &scheme)
{
    if (scheme == this->scheme())
        return;
    m_url.setScheme(scheme);
    emit urlChanged();
}

QString UrlInfo::host() const
{
    return m_url.host(QUrl::FullyDecoded);
}

void UrlInfo::setHost(const QString &host)
{
    if (host == this->host())
        return;
    m_url.setHost(host, QUrl::DecodedMode);
    emit urlChanged();
}

// QUrl returns the suffix with its leading dot, such as ".co.uk", and an empty text when the host
// has none.
QString UrlInfo::topLevelDomain() const
{
    // Deprecated in Qt 5.15 without a public replacement.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QString domain = m_url.topLevelDomain(QUrl::FullyDecoded);
    QT_WARNING_POP
    return domain;
}

QString UrlInfo::userName() const
{
    return m_url.userName(QUrl::FullyDecoded);
}

void UrlInfo::setUserName(const QString &userName)
{
    if (userName == this->userName())
        return;
    // DecodedMode takes the text literally, matching the fully decoded getter: "a%20b" is stored
    // as a name with a percent sign in it, not as one with a space.
    m_url.setUserName(userName, QUrl::DecodedMode);
    emit urlChanged();
}

QString UrlInfo::password() const
{
    return m_url.password(QUrl::FullyDecoded);
}

void UrlInfo::setPassword(const QString &password)
{
    if (password == this->password())
        return;
    m_url.setPassword(password, QUrl::DecodedMode);
    emit urlChanged();
}

QString UrlInfo::userInfo() const
{
    // The text holds two parts joined by ":", so a delimiter inside a part has to stay
    // percent-encoded to be told from the separator. The setter therefore parses with
    // TolerantMode, which understands such sequences; DecodedMode is not permitted for composite
    // parts. The authority accessors follow the same rule.
    return m_url.userInfo(QUrl::PrettyDecoded);
}

void UrlInfo::setUserInfo(const QString &userInfo)
{
    if (userInfo == this->userInfo())
        return;
    m_url.setUserInfo(userInfo, QUrl::TolerantMode);
    emit urlChanged();
}

QString UrlInfo::authority() const
{
    return m_url.authority(QUrl::PrettyDecoded);
}

void UrlInfo::setAuthority(const QString &authority)
{
    if (authority == this->authority())
        return;
    m_url.setAuthority(authority, QUrl::TolerantMode);
    emit urlChanged();
}

QString UrlInfo::path() const
{
    return m_url.path(QUrl::FullyDecoded);
}

void UrlInfo::setPath(const QString &path)
{
    if (path == this->path())
        return;
    m_url.setPath(path, QUrl::DecodedMode);
    emit urlChanged();
}

QString UrlInfo::fileName() const
{
    return m_url.fileName(QUrl::FullyDecoded);
}

bool UrlInfo::hasFragment() const
{
    // True also for a URL that ends in a bare "#", where fragment() is empty. hasQuery() treats a
    // bare "?" in the same way.
    return m_url.hasFragment();
}

QString UrlInfo::fragment() const
{
    return m_url.fragment(QUrl::PrettyDecoded);
}

void UrlInfo::setFragment(const QString &fragment)
{
    if (fragment == this->fragment())
        return;
    m_url.setFragment(fragment, QUrl::TolerantMode);
    emit urlChanged();
}

int UrlInfo::port() const
{
    return m_url.port(m_defaultPort);
}

void UrlInfo::setPort(int port)
{
    if (port == this->port())
        return;
    // Passing -1 removes the port. A number above 65535 or below -1 leaves the URL invalid.
    m_url.setPort(port);
    emit urlChanged();
}

bool UrlInfo::isEmpty() const
{
    return m_url.isEmpty();
}

bool UrlInfo::isValid() const
{
    return m_url.isValid();
}

bool UrlInfo::isLocalFile() const
{
    return m_url.isLocalFile();
}

QString UrlInfo::localFile() const
{
    return m_url.toLocalFile();
}

void UrlInfo::setLocalFile(const QString &localFile)
{
    // localFile() is empty for a URL that is not a local file, so writing an empty text to such a
    // URL changes nothing. Any other new value replaces the whole URL, including its query and
    // fragment.
    if (localFile == this->localFile())
        return;
    m_url = QUrl::fromLocalFile(localFile);
    emit urlChanged();
}

bool UrlInfo::hasQuery() const
{
    return m_url.hasQuery();
}

QString UrlInfo::query() const
{
    return m_url.query(QUrl::PrettyDecoded);
}

void UrlInfo::setQuery(const QString &query)
{
    if (query == this->query())
        return;
    m_url.setQuery(query, QUrl::TolerantMode);
    emit urlChanged();
}

QVariantMap UrlInfo::queryParameters() const
{
    QVariantMap parameters;
    if (!m_url.hasQuery())
        return parameters;

    QUrlQuery urlQuery;
    // The delimiters have to be in place before setQuery(), which splits the text with them. The
    // value delimiter is the first argument.
    urlQuery.setQueryDelimiters(m_queryValueDelimiter, m_queryPairDelimiter);
    urlQuery.setQuery(m_url.query(QUrl::PrettyDecoded));
    const auto items = urlQuery.queryItems();
    // Values are decoded only after the split, so "q=a%26b" gives "a&b" under q instead of two
    // items. A repeated key keeps its last value: "a=1&a=2" gives 2. A "+" stays a plus sign.
    for (const auto &item : items)
        parameters.insert(
            item.first, QString::fromUtf8(QByteArray::fromPercentEncoding(item.second.toUtf8())));
    return parameters;
}

void UrlInfo::setQueryParameters(const QVariantMap &parameters)
{
    QUrlQuery urlQuery;
    urlQuery.setQueryDelimiters(m_queryValueDelimiter, m_queryPairDelimiter);
    // Items are added in the map's key order, so b=2 and a=1 are written as "a=1&b=2". An empty
    // map removes the query together with its "?".
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        urlQuery.addQueryItem(it.key(), it.value().toString());
    m_url.setQuery(urlQuery);
    emit urlChanged();
}

QString UrlInfo::queryPairDelimiter() const
{
    return QString(m_queryPairDelimiter);
}

void UrlInfo::setQueryPairDelimiter(const QString &delimiter)
{
    setDelimiter(m_queryPairDelimiter, delimiter, QLatin1Char(kDefaultPairDelimiter));
}

QString UrlInfo::queryValueDelimiter() const
{
    return QString(m_queryValueDelimiter);
}

void UrlInfo::setQueryValueDelimiter(const QString &delimiter)
{
    setDelimiter(m_queryValueDelimiter, delimiter, QLatin1Char(kDefaultValueDelimiter));
}

// Serves both delimiters through the reference. Only the first character of the text counts, so
// "&&" sets "&". A refused character, such as "é", leaves the old delimiter in force and emits
// nothing.
void UrlInfo::setDelimiter(QChar &delimiter, const QString &text, QChar defaultDelimiter)
{
    // An empty text restores the default.
    const QChar newDelimiter = text.isEmpty() ? defaultDelimiter : text.at(0);
    if (newDelimiter == delimiter)
        return;
    // Qt's query parser takes only US-ASCII delimiters; anything else brings the process down when
    // the query is read.
    if (newDelimiter.unicode() < 0x20 || newDelimiter.unicode() > 0x7e) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO
                                  << "A query delimiter must be one printable ASCII character:" << text;
        return;
    }
    delimiter = newDelimiter;
    // The URL itself is unchanged here, but queryParameters may now read differently and shares
    // this signal.
    emit urlChanged();
}

bool UrlInfo::isParentOf(const QUrl &url) const
{
    return m_url.isParentOf(url);
}

bool UrlInfo::fromUserInput(const QString &userInput, const QString &workingDirectory)
{
    return replaceUrl(workingDirectory.isEmpty() ? QUrl::fromUserInput(userInput)
                                                 : QUrl::fromUserInput(userInput, workingDirectory));
}

bool UrlInfo::fromString(const QString &string)
{
    return replaceUrl(QUrl(string, QUrl::TolerantMode));
}

bool UrlInfo::fromPercentEncoding(const QString &string)
{
    // Decoding comes before parsing, so encoded delimiters become structure: "a%3Fb" turns into
    // the path "a" with the query "b".
    return replaceUrl(
        QUrl(QString::fromUtf8(QByteArray::fromPercentEncoding(string.toUtf8())), QUrl::TolerantMode));
}

bool UrlInfo::replaceUrl(const QUrl &url)
{
    // An invalid URL is stored as well; the previous one is not kept. The result is read from
    // m_url after the signal, so it reflects a change made by a directly connected handler.
    m_url = url;
    emit urlChanged();
    return m_url.isValid();
}
