/*
 * Reads and writes the two named headers as entries of the inherited map, under the fixed keys
 * below. Each setter emits its property's change signal only when _setValue returns true.
 */
#include "NetworkRequestHeaders.h"

namespace {

const QString kReferer = QStringLiteral("Referer");
const QString kUserAgent = QStringLiteral("User-Agent");

} // namespace

NetworkRequestHeaders::NetworkRequestHeaders(QObject *parent)
    : PropertySet(this, parent)
{
    // QQmlPropertyMap emits valueChanged for writes that come from QML, not for insert() calls in
    // C++.
    connect(this, &QQmlPropertyMap::valueChanged, this, &NetworkRequestHeaders::onValueChanged);
}

QString NetworkRequestHeaders::referer() const
{
    return _getValue(kReferer).toString();
}

void NetworkRequestHeaders::setReferer(const QString &referer)
{
    if (_setValue(kReferer, referer))
        emit refererChanged();
}

QString NetworkRequestHeaders::userAgent() const
{
    return _getValue(kUserAgent).toString();
}

void NetworkRequestHeaders::setUserAgent(const QString &userAgent)
{
    if (_setValue(kUserAgent, userAgent))
        emit userAgentChanged();
}

void NetworkRequestHeaders::onValueChanged(const QString &key, const QVariant &value)
{
    Q_UNUSED(key)
    Q_UNUSED(value)
}
