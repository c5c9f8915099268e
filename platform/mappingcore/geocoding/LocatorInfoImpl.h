/*
 * Holds a locator's description as one value object behind read-only accessors. The loading code
 * fills a Values struct field by field and the constructor copies it, so later assignments to that
 * struct do not reach the object. The accessors return copies too, but the spatial reference and
 * the attributes are shared pointers: every caller gets the same objects.
 */
#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {

class LocatorAttributeImpl;
class SpatialReferenceImpl;

// What a loaded locator says of itself; never changes once made.
class LocatorInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using Attributes = QList<std::shared_ptr<LocatorAttributeImpl>>;
    // A field that is not filled in stays empty, null or false, so a locator claims no capability
    // unless the loading code sets its flag.
    struct Values
    {
        QString name;
        QString description;
        QString version;
        std::shared_ptr<SpatialReferenceImpl> spatialReference;
        Attributes searchAttributes;
        Attributes resultAttributes;
        Attributes intersectionResultAttributes;
        QVariantMap properties;
        bool supportsAddresses = false;
        bool supportsPoi = false;
        bool supportsSuggestions = false;
        bool supportsIntersections = false;
    };

    explicit LocatorInfoImpl(const Values &values);
    ~LocatorInfoImpl() override;

    QString name() const { return m_values.name; }
    QString description() const { return m_values.description; }
    QString version() const { return m_values.version; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_values.spatialReference; }
    Attributes searchAttributes() const { return m_values.searchAttributes; }
    Attributes resultAttributes() const { return m_values.resultAttributes; }
    Attributes intersectionResultAttributes() const { return m_values.intersectionResultAttributes; }
    QVariantMap properties() const { return m_values.properties; }
    bool isSupportsAddresses() const { return m_values.supportsAddresses; }
    bool isSupportsPoi() const { return m_values.supportsPoi; }
    bool isSupportsSuggestions() const { return m_values.supportsSuggestions; }
    bool isSupportsIntersections() const { return m_values.supportsIntersections; }

private:
    Values m_values;
};

} // namespace QGVImpl
