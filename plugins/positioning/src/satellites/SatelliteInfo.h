#pragma once

#include <QGeoSatelliteInfo>
#include <QObject>

// One row of a satellite list model, also handed to QML by the model's get().
class SatelliteInfo : public QObject
{
    Q_OBJECT

    // Degrees; NaN when unknown.
    Q_PROPERTY(double elevation READ elevation NOTIFY objectChanged)
    // Degrees; NaN when unknown.
    Q_PROPERTY(double azimuth READ azimuth NOTIFY objectChanged)
    Q_PROPERTY(int satelliteIdentifier READ satelliteIdentifier NOTIFY objectChanged)
    Q_PROPERTY(int signalStrength READ signalStrength NOTIFY objectChanged)
    Q_PROPERTY(bool isInUse READ isInUse NOTIFY objectChanged)

public:
    SatelliteInfo() = default;
    SatelliteInfo(const QGeoSatelliteInfo &info, bool inUse);

    double elevation() const;
    double azimuth() const;
    int satelliteIdentifier() const { return m_info.satelliteIdentifier(); }
    int signalStrength() const { return m_info.signalStrength(); }
    bool isInUse() const { return m_inUse; }

    QGeoSatelliteInfo info() const { return m_info; }
    // Replaces the data without a signal; the model announces its rows itself.
    void update(const QGeoSatelliteInfo &info, bool inUse);
    void update(const QGeoSatelliteInfo &info) { m_info = info; }

signals:
    void objectChanged();

private:
    QGeoSatelliteInfo m_info;
    bool m_inUse = false;
};
