/*
 * Turns the stored JSON into URLs when asked: single services go through url with their key, while
 * the geocode services are read as a list of texts. toJson writes the same object back.
 */
#include "PortalHelperServicesImpl.h"

#include "PortalJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace QGVImpl {

PortalHelperServicesImpl::PortalHelperServicesImpl(const QJsonObject &json)
    : m_json(json)
{ }

PortalHelperServicesImpl::~PortalHelperServicesImpl() = default;

QUrl PortalHelperServicesImpl::url(const char *key) const
{
    return PortalJson::url(m_json, key);
}

QList<QUrl> PortalHelperServicesImpl::geocodeServiceUrls() const
{
    QList<QUrl> urls;
    const QStringList texts = PortalJson::texts(m_json, "geocodeServiceUrls");
    // A text that is no valid URL becomes an invalid QUrl in the list; it is not dropped.
    for (const QString &text : texts)
        urls.append(QUrl(text));
    return urls;
}

QString PortalHelperServicesImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(m_json).toJson(QJsonDocument::Compact));
}

} // namespace QGVImpl
