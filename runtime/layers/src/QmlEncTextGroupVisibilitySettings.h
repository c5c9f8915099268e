/*
 * Publishes ten chart text switches to QML as bool properties, each with a getter, a setter and a
 * change signal. The object holds no flag of its own: its one data member is a shared pointer to
 * the implementation object. Wrappers are looked up or made through wrap, so code that holds an
 * implementation gets back the QML object already registered for it instead of a second one.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
// The forward declaration is enough for the shared pointer member and the accessors below, so
// includers do not pull in the implementation header.
class EncTextGroupVisibilitySettingsImpl;
} // namespace QGVImpl

// Which text groups charts show ("EncTextGroupVisibilitySettings", not creatable); every read goes to the
// process-wide core settings.
class QmlEncTextGroupVisibilitySettings : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(bool berthNumber READ berthNumber WRITE setBerthNumber NOTIFY berthNumberChanged)
    Q_PROPERTY(
        bool currentVelocity READ currentVelocity WRITE setCurrentVelocity NOTIFY currentVelocityChanged)
    Q_PROPERTY(
        bool geographicNames READ geographicNames WRITE setGeographicNames NOTIFY geographicNamesChanged)
    Q_PROPERTY(bool heightOfIsletOrLandFeature READ heightOfIsletOrLandFeature WRITE
            setHeightOfIsletOrLandFeature NOTIFY heightOfIsletOrLandFeatureChanged)
    Q_PROPERTY(bool importantText READ importantText WRITE setImportantText NOTIFY importantTextChanged)
    Q_PROPERTY(
        bool lightDescription READ lightDescription WRITE setLightDescription NOTIFY lightDescriptionChanged)
    Q_PROPERTY(bool magneticVariationAndSweptDepth READ magneticVariationAndSweptDepth WRITE
            setMagneticVariationAndSweptDepth NOTIFY magneticVariationAndSweptDepthChanged)
    Q_PROPERTY(bool namesForPositionReporting READ namesForPositionReporting WRITE
            setNamesForPositionReporting NOTIFY namesForPositionReportingChanged)
    Q_PROPERTY(bool natureOfSeabed READ natureOfSeabed WRITE setNatureOfSeabed NOTIFY natureOfSeabedChanged)
    Q_PROPERTY(
        bool noteOnChartData READ noteOnChartData WRITE setNoteOnChartData NOTIFY noteOnChartDataChanged)

public:
    // The wrapper shares ownership of impl, so deleting it, for instance through its QObject
    // parent, does not end an impl that others still hold.
    QmlEncTextGroupVisibilitySettings(
        const std::shared_ptr<QGVImpl::EncTextGroupVisibilitySettingsImpl> &impl, QObject *parent);
    ~QmlEncTextGroupVisibilitySettings() override;

    // Not defined inline: converting to the base shared pointer needs the complete implementation
    // type, which is only declared here.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::EncTextGroupVisibilitySettingsImpl *rtEncTextGroupVisibilitySettingsImpl() const
    {
        return m_impl.get();
    }
    // Hands out a share of ownership, for callers that must keep the implementation alive beyond
    // this wrapper; the raw pointer above gives no such hold.
    std::shared_ptr<QGVImpl::EncTextGroupVisibilitySettingsImpl>
    rtEncTextGroupVisibilitySettingsImplSP() const
    {
        return m_impl;
    }

    // The registered wrapper of impl, else a new one owned by JavaScript; null for null.
    static QmlEncTextGroupVisibilitySettings *wrap(
        const std::shared_ptr<QGVImpl::EncTextGroupVisibilitySettingsImpl> &impl);

    // Emits no change signal.
    Q_INVOKABLE void resetToDefaults();

    // The names from here on must match the READ and WRITE entries above, which is how QML reaches
    // them.
    bool berthNumber() const;
    void setBerthNumber(bool value);
    bool currentVelocity() const;
    void setCurrentVelocity(bool value);
    bool geographicNames() const;
    void setGeographicNames(bool value);
    bool heightOfIsletOrLandFeature() const;
    void setHeightOfIsletOrLandFeature(bool value);
    bool importantText() const;
    void setImportantText(bool value);
    bool lightDescription() const;
    void setLightDescription(bool value);
    bool magneticVariationAndSweptDepth() const;
    void setMagneticVariationAndSweptDepth(bool value);
    bool namesForPositionReporting() const;
    void setNamesForPositionReporting(bool value);
    bool natureOfSeabed() const;
    void setNatureOfSeabed(bool value);
    bool noteOnChartData() const;
    void setNoteOnChartData(bool value);

signals:
    // The signals carry no value, so a listener reads the property again to learn the new state.
    void berthNumberChanged();
    void currentVelocityChanged();
    void geographicNamesChanged();
    void heightOfIsletOrLandFeatureChanged();
    void importantTextChanged();
    void lightDescriptionChanged();
    void magneticVariationAndSweptDepthChanged();
    void namesForPositionReportingChanged();
    void natureOfSeabedChanged();
    void noteOnChartDataChanged();

private:
    std::shared_ptr<QGVImpl::EncTextGroupVisibilitySettingsImpl> m_impl;
};
