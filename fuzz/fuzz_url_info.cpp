// UrlInfo with delimiters, URLs and parameter maps from outside, and FileUtility::resolvedPath of paths
// that name path variables. Parts: URL, pair delimiter, value delimiter, parameters (JSON object),
// user input, path, variable value.
#include "FileUtility.h"
#include "FuzzSupport.h"
#include "UrlInfo.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 7);
    const QString url = QString::fromUtf8(parts.at(0));

    UrlInfo info;
    info.setQueryPairDelimiter(QString::fromUtf8(parts.at(1)));
    info.setQueryValueDelimiter(QString::fromUtf8(parts.at(2)));
    // Whatever was refused, the delimiters are single printable ASCII characters.
    for (const QString &delimiter : { info.queryPairDelimiter(), info.queryValueDelimiter() })
        FUZZ_CHECK(
            delimiter.size() == 1 && delimiter.at(0).unicode() >= 0x20 && delimiter.at(0).unicode() <= 0x7e,
            delimiter);

    // Reading decodes the values once more than the query holds them, so a write and a read need not
    // give the same map back: what counts is that both work with whatever delimiters were kept.
    info.fromString(url);
    info.setQueryParameters(info.queryParameters());
    info.queryParameters();
    info.setQueryParameters(QJsonDocument::fromJson(parts.at(3)).object().toVariantMap());
    info.queryParameters();

    const QString components = info.scheme() + info.host() + info.topLevelDomain() + info.userName()
        + info.password() + info.userInfo() + info.authority() + info.path() + info.fileName()
        + info.fragment() + info.query() + info.localFile() + QString::number(info.port());
    Q_UNUSED(components)
    info.setPath(QString::fromUtf8(parts.at(4)));
    info.setQuery(QString::fromUtf8(parts.at(4)));
    info.setUserInfo(QString::fromUtf8(parts.at(4)));
    info.setAuthority(QString::fromUtf8(parts.at(4)));
    info.setFragment(QString::fromUtf8(parts.at(4)));
    info.queryParameters();
    info.isParentOf(QUrl(url));
    info.fromUserInput(QString::fromUtf8(parts.at(4)), QString::fromUtf8(parts.at(5)));
    info.fromPercentEncoding(url);
    info.queryParameters();

    // A few fixed variable names, so the application object does not collect one property per input.
    const QString variable = QStringLiteral("FUZZ%1").arg(size % 4);
    FileUtility::setPathVariable(variable, QString::fromUtf8(parts.at(6)));
    const QString path = QString::fromUtf8(parts.at(5));
    FileUtility::resolvedPath(path);
    FileUtility::resolvedPath(QStringLiteral("$%1/").arg(variable) + path);
    FileUtility::resolvedPath(QStringLiteral("~%1/").arg(variable) + path);
    FileUtility::resolvedPath(QUrl(path));
    FileUtility::resolvedPathUrl(path);
    return 0;
}
