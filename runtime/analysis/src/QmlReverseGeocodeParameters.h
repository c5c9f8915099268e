/*
 * Declares the QML object that carries the settings of a reverse geocode. Each property reads from
 * and writes to a shared core object, so the wrapper keeps no copy of the values. Code that runs
 * the geocode can take that core object as a raw pointer or as a shared one.
 */
#pragma once

#include "QmlObject.h"

#include <QStringList>

#include <memory>

namespace QGVImpl {
class ReverseGeocodeParametersImpl;
} // namespace QGVImpl

class QmlSpatialReference;

// What a reverse geocode asks for ("ReverseGeocodeParameters"), with the setter rules of GeocodeParameters:
// values emit when they differ (a NaN maxDistance always differs), the spatial reference on every assignment.
class QmlReverseGeocodeParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList resultAttributeNames READ resultAttributeNames WRITE setResultAttributeNames NOTIFY
            resultAttributeNamesChanged)
    Q_PROPERTY(QStringList featureTypes READ featureTypes WRITE setFeatureTypes NOTIFY featureTypesChanged)
    Q_PROPERTY(bool forStorage READ isForStorage WRITE setForStorage NOTIFY forStorageChanged)
    Q_PROPERTY(int maxResults READ maxResults WRITE setMaxResults NOTIFY maxResultsChanged)
    Q_PROPERTY(double maxDistance READ maxDistance WRITE setMaxDistance NOTIFY maxDistanceChanged)
    Q_PROPERTY(QString outputLanguageCode READ outputLanguageCode WRITE setOutputLanguageCode NOTIFY
            outputLanguageCodeChanged)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference WRITE
            setOutputSpatialReference NOTIFY outputSpatialReferenceChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ parameterObjects)

public:
    // Callable through the meta-object system. There is no constructor for an existing core
    // object, so each wrapper starts with its own.
    Q_INVOKABLE explicit QmlReverseGeocodeParameters(QObject *parent = nullptr);
    ~QmlReverseGeocodeParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Does not extend the lifetime: the pointer is good only while this wrapper or another shared
    // owner exists.
    QGVImpl::ReverseGeocodeParametersImpl *rtReverseGeocodeParametersImpl() const
    {
        return m_parameters.get();
    }
    // For callers that keep the parameters beyond the wrapper's life; later writes through the
    // wrapper still reach the object they hold.
    std::shared_ptr<QGVImpl::ReverseGeocodeParametersImpl> rtReverseGeocodeParametersImplSP() const
    {
        return m_parameters;
    }

    QStringList resultAttributeNames() const;
    void setResultAttributeNames(const QStringList &names);
    QStringList featureTypes() const;
    void setFeatureTypes(const QStringList &featureTypes);
    // The property is named forStorage; only this getter carries the "is".
    bool isForStorage() const;
    void setForStorage(bool forStorage);
    int maxResults() const;
    void setMaxResults(int maxResults);
    double maxDistance() const;
    void setMaxDistance(double maxDistance);
    QString outputLanguageCode() const;
    void setOutputLanguageCode(const QString &code);
    // A new wrapper owned by the script engine on every read; null when unset.
    QmlSpatialReference *outputSpatialReference() const;
    // Null unsets it. The wrapper given is followed, so its later changes reach the parameters
    // too.
    void setOutputSpatialReference(QmlSpatialReference *spatialReference);

    QQmlListProperty<QObject> parameterObjects();

signals:
    void resultAttributeNamesChanged();
    void featureTypesChanged();
    void forStorageChanged();
    void maxResultsChanged();
    void maxDistanceChanged();
    void outputLanguageCodeChanged();
    // Also emitted when the followed spatial reference changes, without a new assignment.
    void outputSpatialReferenceChanged();

private:
    // Static because QQmlListProperty takes plain function pointers; the target object comes from
    // list->object.
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);

    // Set in the constructor and shared with whoever takes the SP accessor.
    std::shared_ptr<QGVImpl::ReverseGeocodeParametersImpl> m_parameters;
};
