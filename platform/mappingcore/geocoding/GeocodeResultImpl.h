/*
 * Wraps the values of one geocoding answer for reading. The producer fills a Values struct and
 * passes it to the constructor; the getters then read from the stored copy, and there are no
 * setters.
 */
#pragma once

#include "ObjectImpl.h"

#include <QVariantMap>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class PointImpl;

// One answer of a geocode or reverse geocode; never changes once made.
class GeocodeResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Lets a producer set fields by name and leave the rest at their defaults: score 0, null
    // pointers, empty text and attributes.
    struct Values
    {
        QString label;
        double score = 0;
        std::shared_ptr<PointImpl> displayLocation;
        std::shared_ptr<PointImpl> routeLocation;
        std::shared_ptr<PointImpl> inputLocation;
        std::shared_ptr<EnvelopeImpl> extent;
        QVariantMap attributes;
    };

    explicit GeocodeResultImpl(const Values &values);
    ~GeocodeResultImpl() override;

    QString label() const { return m_values.label; }
    double score() const { return m_values.score; }
    std::shared_ptr<PointImpl> displayLocation() const { return m_values.displayLocation; }
    std::shared_ptr<PointImpl> routeLocation() const { return m_values.routeLocation; }
    std::shared_ptr<PointImpl> inputLocation() const { return m_values.inputLocation; }
    std::shared_ptr<EnvelopeImpl> extent() const { return m_values.extent; }
    QVariantMap attributes() const { return m_values.attributes; }

private:
    Values m_values;
};

} // namespace QGVImpl
