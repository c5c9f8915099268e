/*
 * Holds the settings of one suggestion request, with setters that store their argument unchecked
 * and emit no signal. The categories and country code are Qt values, so a getter hands out an
 * independent copy, while the location and area are shared pointers to the caller's own objects.
 */
#pragma once

#include "ObjectImpl.h"

#include <QStringList>

#include <memory>

namespace QGVImpl {

class GeometryImpl;
class PointImpl;

// What a suggestion asks for. The core's defaults: at most 5 suggestions, everything else empty or null.
class SuggestParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SuggestParametersImpl();
    ~SuggestParametersImpl() override;

    QStringList categories() const { return m_categories; }
    void setCategories(const QStringList &categories) { m_categories = categories; }
    QString countryCode() const { return m_countryCode; }
    void setCountryCode(const QString &countryCode) { m_countryCode = countryCode; }
    int maxResults() const { return m_maxResults; }
    void setMaxResults(int maxResults) { m_maxResults = maxResults; }
    std::shared_ptr<PointImpl> preferredSearchLocation() const { return m_preferredSearchLocation; }
    // Keeps a reference to the caller's point, not a copy; null clears it.
    void setPreferredSearchLocation(const std::shared_ptr<PointImpl> &point)
    {
        m_preferredSearchLocation = point;
    }
    std::shared_ptr<GeometryImpl> searchArea() const { return m_searchArea; }
    void setSearchArea(const std::shared_ptr<GeometryImpl> &area) { m_searchArea = area; }

private:
    QStringList m_categories;
    QString m_countryCode;
    int m_maxResults = 5;
    std::shared_ptr<PointImpl> m_preferredSearchLocation;
    std::shared_ptr<GeometryImpl> m_searchArea;
};

} // namespace QGVImpl
