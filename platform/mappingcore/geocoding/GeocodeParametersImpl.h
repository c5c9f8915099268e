/*
 * Holds the settings of a geocode as plain mutable values. Setters store what they are given and
 * getters return it, with no validation, no change signal and no dependence between fields, so
 * whoever reads the settings must cope with odd values.
 */
#pragma once

#include "ObjectImpl.h"

#include <QStringList>

#include <limits>
#include <memory>

namespace QGVImpl {

// Forward declarations are enough here because a shared_ptr can be held and copied while its type
// is incomplete.
class GeometryImpl;
class PointImpl;
class SpatialReferenceImpl;

// What a geocode asks for. The core's defaults: at most 10 results, minimum score 0, everything else empty,
// false or null.
class GeocodeParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GeocodeParametersImpl();
    ~GeocodeParametersImpl() override;

    QStringList categories() const { return m_categories; }
    void setCategories(const QStringList &categories) { m_categories = categories; }
    QString countryCode() const { return m_countryCode; }
    void setCountryCode(const QString &countryCode) { m_countryCode = countryCode; }
    bool isForStorage() const { return m_forStorage; }
    void setForStorage(bool forStorage) { m_forStorage = forStorage; }
    int maxResults() const { return m_maxResults; }
    // Zero and negative counts are stored as given.
    void setMaxResults(int maxResults) { m_maxResults = maxResults; }
    double minScore() const { return m_minScore; }
    void setMinScore(double minScore) { m_minScore = minScore; }
    QString outputLanguageCode() const { return m_outputLanguageCode; }
    void setOutputLanguageCode(const QString &code) { m_outputLanguageCode = code; }
    QStringList resultAttributeNames() const { return m_resultAttributeNames; }
    void setResultAttributeNames(const QStringList &names) { m_resultAttributeNames = names; }
    std::shared_ptr<SpatialReferenceImpl> outputSpatialReference() const { return m_outputSpatialReference; }
    // The pointer is shared, not the object copied, so a getter returns the very object that was
    // set. Passing null clears the setting.
    void setOutputSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &sr)
    {
        m_outputSpatialReference = sr;
    }
    std::shared_ptr<PointImpl> preferredSearchLocation() const { return m_preferredSearchLocation; }
    void setPreferredSearchLocation(const std::shared_ptr<PointImpl> &point)
    {
        m_preferredSearchLocation = point;
    }
    std::shared_ptr<GeometryImpl> searchArea() const { return m_searchArea; }
    void setSearchArea(const std::shared_ptr<GeometryImpl> &area) { m_searchArea = area; }

private:
    // Strings, lists and shared pointers start empty or null by themselves; the bool, int and
    // double would be indeterminate without their initializers.
    QStringList m_categories;
    QString m_countryCode;
    bool m_forStorage = false;
    int m_maxResults = 10;
    double m_minScore = 0;
    QString m_outputLanguageCode;
    QStringList m_resultAttributeNames;
    std::shared_ptr<SpatialReferenceImpl> m_outputSpatialReference;
    std::shared_ptr<PointImpl> m_preferredSearchLocation;
    std::shared_ptr<GeometryImpl> m_searchArea;
};

} // namespace QGVImpl
