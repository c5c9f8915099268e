#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

// One load event of a page: its URL, a LoadStatus number and, for a failed load, the error text.
class QWebViewLoadRequestPrivate
{
public:
    QWebViewLoadRequestPrivate() = default;
    QWebViewLoadRequestPrivate(const QUrl &url, int status, const QString &errorString)
        : url(url)
        , status(status)
        , errorString(errorString)
    { }

    QUrl url;
    int status = 0;
    QString errorString;
};

Q_DECLARE_METATYPE(QWebViewLoadRequestPrivate)
