/*
 * Declares the QML type that holds the settings of a geocode. C++ code takes the implementation
 * object from the rt accessors, while QML uses properties with change signals or declares child
 * objects in the objects list. The wrapper keeps one member, so there is no second copy of a value
 * that could drift from the implementation.
 */
#pragma once

#include "QmlObject.h"

#include <QStringList>

#include <memory>

namespace QGVImpl {
// Enough for the shared pointer and the inline accessors; calling the class needs its own header.
class GeocodeParametersImpl;
} // namespace QGVImpl

class QmlGeometry;
class QmlPoint;
class QmlSpatialReference;

// What a geocode asks for ("GeocodeParameters"). Every value lives in the implementation. A setter of a
// text, number, flag or list emits when the value differs (a NaN minScore always differs); an object-valued
// one always emits and follows later changes of the assigned object.
class QmlGeocodeParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList resultAttributeNames READ resultAttributeNames WRITE setResultAttributeNames NOTIFY
            resultAttributeNamesChanged)
    Q_PROPERTY(QStringList categories READ categories WRITE setCategories NOTIFY categoriesChanged)
    Q_PROPERTY(QString countryCode READ countryCode WRITE setCountryCode NOTIFY countryCodeChanged)
    Q_PROPERTY(bool forStorage READ isForStorage WRITE setForStorage NOTIFY forStorageChanged)
    Q_PROPERTY(int maxResults READ maxResults WRITE setMaxResults NOTIFY maxResultsChanged)
    Q_PROPERTY(double minScore READ minScore WRITE setMinScore NOTIFY minScoreChanged)
    Q_PROPERTY(QString outputLanguageCode READ outputLanguageCode WRITE setOutputLanguageCode NOTIFY
            outputLanguageCodeChanged)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference WRITE
            setOutputSpatialReference NOTIFY outputSpatialReferenceChanged)
    Q_PROPERTY(QmlPoint *preferredSearchLocation READ preferredSearchLocation WRITE setPreferredSearchLocation
            NOTIFY preferredSearchLocationChanged)
    Q_PROPERTY(QmlGeometry *searchArea READ searchArea WRITE setSearchArea NOTIFY searchAreaChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ parameterObjects)

public:
    // Q_INVOKABLE lets the meta-object system build the object by type name, with an
    // implementation ready for use.
    Q_INVOKABLE explicit QmlGeocodeParameters(QObject *parent = nullptr);
    ~QmlGeocodeParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::GeocodeParametersImpl *rtGeocodeParametersImpl() const { return m_parameters.get(); }
    // Gives out the live object and not a copy, so later changes to the properties are visible
    // through this pointer.
    std::shared_ptr<QGVImpl::GeocodeParametersImpl> rtGeocodeParametersImplSP() const { return m_parameters; }

    QStringList resultAttributeNames() const;
    void setResultAttributeNames(const QStringList &names);
    QStringList categories() const;
    void setCategories(const QStringList &categories);
    QString countryCode() const;
    void setCountryCode(const QString &countryCode);
    // The property is called forStorage, and just this getter has the "is" prefix.
    bool isForStorage() const;
    void setForStorage(bool forStorage);
    int maxResults() const;
    void setMaxResults(int maxResults);
    double minScore() const;
    void setMinScore(double minScore);
    QString outputLanguageCode() const;
    void setOutputLanguageCode(const QString &code);
    // New wrappers owned by the script engine on every read; null when unset.
    QmlSpatialReference *outputSpatialReference() const;
    // Null clears the value. The wrapper passed in is watched, so changing it later also changes
    // these parameters.
    void setOutputSpatialReference(QmlSpatialReference *spatialReference);
    QmlPoint *preferredSearchLocation() const;
    void setPreferredSearchLocation(QmlPoint *point);
    QmlGeometry *searchArea() const;
    // Takes any geometry, a point included; the rule that a point is not an area applies to
    // declared children alone.
    void setSearchArea(QmlGeometry *area);

    // Not const because the list property needs a mutable pointer to this object. It has no change
    // signal, so bindings are not told when children are added.
    QQmlListProperty<QObject> parameterObjects();

signals:
    void resultAttributeNamesChanged();
    void categoriesChanged();
    void countryCodeChanged();
    void forStorageChanged();
    void maxResultsChanged();
    void minScoreChanged();
    void outputLanguageCodeChanged();
    // This signal and the two after it can arrive without an assignment, when the followed object
    // itself changes.
    void outputSpatialReferenceChanged();
    void preferredSearchLocationChanged();
    void searchAreaChanged();

private:
    // Static because QQmlListProperty takes a plain function pointer; the instance comes from the
    // list argument.
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);

    // Set once in the constructor and not replaced, so the methods use it without a null check.
    std::shared_ptr<QGVImpl::GeocodeParametersImpl> m_parameters;
};
