/*
 * Builds a QVariantMap of domain wrappers that belong to the given owner object.
 */
#include "QmlDomainMap.h"

#include "DomainImpl.h"
#include "QmlDomain.h"
#include "QmlDomainFactory.h"

#include <QQmlEngine>

QVariantMap QmlDomainMap::make(
    QObject *owner, const QMap<QString, std::shared_ptr<QGVImpl::DomainImpl>> &domains)
{
    // The static runs the registration once, on the first call.
    static const int registered = qRegisterMetaType<QmlDomain *>();
    Q_UNUSED(registered)
    QVariantMap map;
    for (auto it = domains.cbegin(); it != domains.cend(); ++it) {
        QmlDomain *domain = QmlDomainFactory::create(it.value());
        if (domain) {
            domain->setParent(owner);
            // Has to follow create(), which hands the wrapper out as script-owned.
            QQmlEngine::setObjectOwnership(domain, QQmlEngine::CppOwnership);
        }
        // A null wrapper is inserted too, so the field's key stays in the map.
        map.insert(it.key(), QVariant::fromValue(domain));
    }
    return map;
}
