#pragma once

#include "PropertySet.h"

// The header map of a network request: every key is a header name. The two headers apps set most
// also have properties of their own.
class NetworkRequestHeaders : public PropertySet
{
    Q_OBJECT

    Q_PROPERTY(QString referer READ referer WRITE setReferer NOTIFY refererChanged)
    // The same "Referer" header under its dictionary spelling.
    Q_PROPERTY(QString referrer READ referer WRITE setReferer NOTIFY refererChanged)
    Q_PROPERTY(QString userAgent READ userAgent WRITE setUserAgent NOTIFY userAgentChanged)

public:
    explicit NetworkRequestHeaders(QObject *parent = nullptr);

    QString referer() const;
    void setReferer(const QString &referer);
    QString userAgent() const;
    void setUserAgent(const QString &userAgent);

signals:
    void refererChanged();
    void userAgentChanged();

private:
    // Changes made through a map key are not announced through the properties.
    void onValueChanged(const QString &key, const QVariant &value);
};
