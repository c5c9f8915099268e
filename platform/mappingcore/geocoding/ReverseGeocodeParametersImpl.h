/*
 * Holds the settings of one reverse geocode request as plain values behind getters and setters.
 * The setters store what they are given without checking it and emit no signal, so range checks
 * and change notices are up to the caller.
 */
#pragma once

#include "ObjectImpl.h"

#include <QStringList>

#include <memory>

namespace QGVImpl {

// A forward declaration is enough, since shared_ptr can hold and copy a pointer to an incomplete
// type; code that dereferences it needs the full header.
class SpatialReferenceImpl;

// What a reverse geocode asks for. The core's defaults: the nearest result only, no distance limit (0),
// everything else empty, false or null.
class ReverseGeocodeParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ReverseGeocodeParametersImpl();
    ~ReverseGeocodeParametersImpl() override;

    QStringList featureTypes() const { return m_featureTypes; }
    void setFeatureTypes(const QStringList &featureTypes) { m_featureTypes = featureTypes; }
    bool isForStorage() const { return m_forStorage; }
    void setForStorage(bool forStorage) { m_forStorage = forStorage; }
    int maxResults() const { return m_maxResults; }
    void setMaxResults(int maxResults) { m_maxResults = maxResults; }
    double maxDistance() const { return m_maxDistance; }
    void setMaxDistance(double maxDistance) { m_maxDistance = maxDistance; }
    QString outputLanguageCode() const { return m_outputLanguageCode; }
    void setOutputLanguageCode(const QString &code) { m_outputLanguageCode = code; }
    QStringList resultAttributeNames() const { return m_resultAttributeNames; }
    void setResultAttributeNames(const QStringList &names) { m_resultAttributeNames = names; }
    std::shared_ptr<SpatialReferenceImpl> outputSpatialReference() const { return m_outputSpatialReference; }
    // Shares the object instead of cloning it, so a later change to that object shows here too;
    // null clears the setting.
    void setOutputSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &sr)
    {
        m_outputSpatialReference = sr;
    }

private:
    QStringList m_featureTypes;
    bool m_forStorage = false;
    int m_maxResults = 1;
    double m_maxDistance = 0;
    QString m_outputLanguageCode;
    QStringList m_resultAttributeNames;
    std::shared_ptr<SpatialReferenceImpl> m_outputSpatialReference;
};

} // namespace QGVImpl
