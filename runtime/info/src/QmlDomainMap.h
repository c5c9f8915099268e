#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class DomainImpl;
} // namespace QGVImpl

// The domain maps of feature types and subtypes: field name to a domain wrapper made by the domain
// factory (null for a kind it does not know). The wrappers are children of owner, kept by C++, so the map
// can hand them out again on every read without the script engine collecting one in between.
class QmlDomainMap
{
public:
    QmlDomainMap() = delete;

    static QVariantMap make(
        QObject *owner, const QMap<QString, std::shared_ptr<QGVImpl::DomainImpl>> &domains);
};
