/*
 * Reads address, token and sign-in state from a QML portal object by property name, so the code
 * needs no portal class at compile time. setPortal decides once which kind of object it is, and
 * token picks its source from that. With no usable portal the address falls back to the default
 * and the token is empty.
 */
#include "PortalObject.h"

#include "FrameworkLogging.h"

#include <QVariant>

const QString PortalObject::kDefaultUrl = QStringLiteral("https://portal.pallora.example");

PortalObject::PortalObject(QObject *portal, QObject *parent)
    : QObject(parent)
{
    setPortal(portal);
}

void PortalObject::setPortal(QObject *portal)
{
    m_portal = portal;
    m_valid = false;
    m_runtimePortal = false;
    if (!portal)
        return;

    m_runtimePortal = portal->inherits("QmlPortal");
    // QML generates the class name of a component's type, so only its beginning can be compared.
    m_valid = m_runtimePortal
        || QLatin1String(portal->metaObject()->className()).startsWith(QLatin1String("Portal_"));
    if (!m_valid)
        qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Not a portal object"
                                     << portal->metaObject()->className() << "instance" << portal;
}

QString PortalObject::url() const
{
    if (isValid())
        return m_portal->property("url").toString();
    qCWarning(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "Using default url:" << kDefaultUrl;
    return kDefaultUrl;
}

QString PortalObject::restUrl() const
{
    return url() + QStringLiteral("/sharing/rest");
}

QString PortalObject::token() const
{
    if (!isValid())
        return QString();
    if (m_runtimePortal) {
        // Here the token sits one object deeper, and without that object it reads as empty.
        const QObject *credentials = m_portal->property("credentials").value<QObject *>();
        return credentials ? credentials->property("token").toString() : QString();
    }
    return m_portal->property("token").toString();
}

bool PortalObject::isSignedIn() const
{
    return m_portal && m_portal->property("signedIn").toBool();
}

QVariantMap PortalObject::defaultParams(const QString &format) const
{
    // The token entry is there even when empty; pjson gives token and f, an empty format token
    // alone.
    QVariantMap params { { QStringLiteral("token"), token() } };
    if (!format.isEmpty())
        params.insert(QStringLiteral("f"), format);
    return params;
}
