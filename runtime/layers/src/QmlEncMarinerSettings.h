/*
 * Declares the QML face of the mariner's chart settings. Each property pairs a getter that reads
 * the core object with a change signal, and the writable ones add a setter that goes through the
 * core as well. The wrapper's only data member is the shared pointer to that core object, so a new
 * setting needs no field here but does need its property, getter, setter, signal and core
 * counterpart. Wrappers are normally obtained through wrap(), which keeps to one for each core
 * object.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
// A forward declaration is enough, because this header only stores and returns pointers to the
// core type.
class EncMarinerSettingsImpl;
} // namespace QGVImpl

class QmlEncDisplayCategories;

// The mariner's chart display choices ("EncMarinerSettings", not creatable); every read goes to the
// process-wide core settings. Setters compare with the core's value; a NaN always goes through.
class QmlEncMarinerSettings : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    // The one wrapper of the core's display categories; displayCategoriesChanged is never emitted.
    Q_PROPERTY(
        QmlEncDisplayCategories *displayCategories READ displayCategories NOTIFY displayCategoriesChanged)
    Q_PROPERTY(QmlEnums::EncAreaSymbolizationType areaSymbolizationType READ areaSymbolizationType WRITE
            setAreaSymbolizationType NOTIFY areaSymbolizationTypeChanged)
    Q_PROPERTY(
        QmlEnums::EncColorScheme colorScheme READ colorScheme WRITE setColorScheme NOTIFY colorSchemeChanged)
    Q_PROPERTY(bool dataQuality READ dataQuality WRITE setDataQuality NOTIFY dataQualityChanged)
    Q_PROPERTY(double deepContour READ deepContour WRITE setDeepContour NOTIFY deepContourChanged)
    Q_PROPERTY(QmlEnums::EncDisplayDepthUnits displayDepthUnits READ displayDepthUnits WRITE
            setDisplayDepthUnits NOTIFY displayDepthUnitsChanged)
    Q_PROPERTY(bool displayNobjnm READ displayNobjnm WRITE setDisplayNobjnm NOTIFY displayNobjnmChanged)
    Q_PROPERTY(bool honorScamin READ honorScamin WRITE setHonorScamin NOTIFY honorScaminChanged)
    Q_PROPERTY(
        bool isolatedDangers READ isolatedDangers WRITE setIsolatedDangers NOTIFY isolatedDangersChanged)
    Q_PROPERTY(bool labelContours READ labelContours WRITE setLabelContours NOTIFY labelContoursChanged)
    Q_PROPERTY(bool labelSafetyContours READ labelSafetyContours WRITE setLabelSafetyContours NOTIFY
            labelSafetyContoursChanged)
    Q_PROPERTY(bool lowAccuracy READ lowAccuracy WRITE setLowAccuracy NOTIFY lowAccuracyChanged)
    Q_PROPERTY(QmlEnums::EncPointSymbolizationType pointSymbolizationType READ pointSymbolizationType WRITE
            setPointSymbolizationType NOTIFY pointSymbolizationTypeChanged)
    Q_PROPERTY(double safetyContour READ safetyContour WRITE setSafetyContour NOTIFY safetyContourChanged)
    Q_PROPERTY(double shallowContour READ shallowContour WRITE setShallowContour NOTIFY shallowContourChanged)
    Q_PROPERTY(bool shallowDepthPattern READ shallowDepthPattern WRITE setShallowDepthPattern NOTIFY
            shallowDepthPatternChanged)
    Q_PROPERTY(bool twoDepthShades READ twoDepthShades WRITE setTwoDepthShades NOTIFY twoDepthShadesChanged)

public:
    // Also registers the new wrapper with impl. Null is accepted and leaves a wrapper whose
    // getters return fallbacks.
    QmlEncMarinerSettings(const std::shared_ptr<QGVImpl::EncMarinerSettingsImpl> &impl, QObject *parent);
    ~QmlEncMarinerSettings() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // A borrowed pointer, valid while something still shares the core object; null if the wrapper
    // was built without one. Being const protects the wrapper only, so the core settings can still
    // be changed through the result.
    QGVImpl::EncMarinerSettingsImpl *rtEncMarinerSettingsImpl() const { return m_impl.get(); }
    // Shares ownership, so the core settings stay alive even if this wrapper is destroyed first.
    std::shared_ptr<QGVImpl::EncMarinerSettingsImpl> rtEncMarinerSettingsImplSP() const { return m_impl; }

    // The registered wrapper of impl, else a new one owned by JavaScript; null for null.
    static QmlEncMarinerSettings *wrap(const std::shared_ptr<QGVImpl::EncMarinerSettingsImpl> &impl);

    // Emits no change signal.
    Q_INVOKABLE void resetToDefaults();

    // Null without a core object.
    QmlEncDisplayCategories *displayCategories() const;
    // Enum getters convert by number, so a new enumerator must get the same number in QmlEnums and
    // in the core.
    QmlEnums::EncAreaSymbolizationType areaSymbolizationType() const;
    void setAreaSymbolizationType(QmlEnums::EncAreaSymbolizationType value);
    QmlEnums::EncColorScheme colorScheme() const;
    void setColorScheme(QmlEnums::EncColorScheme value);
    bool dataQuality() const;
    void setDataQuality(bool value);
    // The contour getters return NaN without a core object; test for it with a NaN check, since
    // comparing with == fails.
    double deepContour() const;
    void setDeepContour(double value);
    QmlEnums::EncDisplayDepthUnits displayDepthUnits() const;
    void setDisplayDepthUnits(QmlEnums::EncDisplayDepthUnits value);
    bool displayNobjnm() const;
    void setDisplayNobjnm(bool value);
    bool honorScamin() const;
    void setHonorScamin(bool value);
    bool isolatedDangers() const;
    void setIsolatedDangers(bool value);
    bool labelContours() const;
    void setLabelContours(bool value);
    bool labelSafetyContours() const;
    void setLabelSafetyContours(bool value);
    bool lowAccuracy() const;
    void setLowAccuracy(bool value);
    QmlEnums::EncPointSymbolizationType pointSymbolizationType() const;
    void setPointSymbolizationType(QmlEnums::EncPointSymbolizationType value);
    double safetyContour() const;
    // Compared exactly with the core's value, so a tiny rounding difference counts as a change.
    void setSafetyContour(double value);
    double shallowContour() const;
    void setShallowContour(double value);
    bool shallowDepthPattern() const;
    void setShallowDepthPattern(bool value);
    // The bool getters return false without a core object, just as they do for a setting that is
    // off.
    bool twoDepthShades() const;
    void setTwoDepthShades(bool value);

signals:
    // Has to exist because the property names it as its NOTIFY signal. The property could not be
    // CONSTANT and notifying at once, and QML warns about bindings to a property that is neither.
    void displayCategoriesChanged();
    // The setting signals take no arguments, as encSetSetting() expects a pointer to a
    // parameterless member. Handlers read the new value from the property.
    void areaSymbolizationTypeChanged();
    void colorSchemeChanged();
    void dataQualityChanged();
    void deepContourChanged();
    void displayDepthUnitsChanged();
    void displayNobjnmChanged();
    void honorScaminChanged();
    void isolatedDangersChanged();
    void labelContoursChanged();
    void labelSafetyContoursChanged();
    void lowAccuracyChanged();
    void pointSymbolizationTypeChanged();
    void safetyContourChanged();
    void shallowContourChanged();
    void shallowDepthPatternChanged();
    void twoDepthShadesChanged();

private:
    // Set at construction and not replaced afterwards; may be null, so each use needs a check or a
    // helper that makes one.
    std::shared_ptr<QGVImpl::EncMarinerSettingsImpl> m_impl;
};
