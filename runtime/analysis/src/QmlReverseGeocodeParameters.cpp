/*
 * Exposes the settings of a reverse geocode to QML by passing reads and writes on to one core
 * parameters object, which holds the values. Plain setters compare with the stored value first,
 * and store and signal only a change. The output spatial reference is different: it is stored on
 * every assignment and stays linked to the assigned wrapper. Child objects declared in QML enter
 * through appendObject, which uses the same setter.
 */
#include "QmlReverseGeocodeParameters.h"

#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "ReverseGeocodeParametersImpl.h"
#include "SpatialReferenceImpl.h"

// The core object is created here and not replaced afterwards, so the other methods use
// m_parameters without a null test.
QmlReverseGeocodeParameters::QmlReverseGeocodeParameters(QObject *parent)
    : QmlObject(parent)
    , m_parameters(std::make_shared<QGVImpl::ReverseGeocodeParametersImpl>())
{
    connectSignals();
}

QmlReverseGeocodeParameters::~QmlReverseGeocodeParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlReverseGeocodeParameters::rtObjectImplSP() const
{
    return m_parameters;
}

QStringList QmlReverseGeocodeParameters::resultAttributeNames() const
{
    return m_parameters->resultAttributeNames();
}

void QmlReverseGeocodeParameters::setResultAttributeNames(const QStringList &names)
{
    // List equality depends on order: writing ["City", "Region"] over ["Region", "City"] counts as
    // a change.
    if (m_parameters->resultAttributeNames() == names)
        return;
    m_parameters->setResultAttributeNames(names);
    emit resultAttributeNamesChanged();
}

QStringList QmlReverseGeocodeParameters::featureTypes() const
{
    return m_parameters->featureTypes();
}

void QmlReverseGeocodeParameters::setFeatureTypes(const QStringList &featureTypes)
{
    if (m_parameters->featureTypes() == featureTypes)
        return;
    m_parameters->setFeatureTypes(featureTypes);
    emit featureTypesChanged();
}

bool QmlReverseGeocodeParameters::isForStorage() const
{
    return m_parameters->isForStorage();
}

void QmlReverseGeocodeParameters::setForStorage(bool forStorage)
{
    if (m_parameters->isForStorage() == forStorage)
        return;
    m_parameters->setForStorage(forStorage);
    emit forStorageChanged();
}

int QmlReverseGeocodeParameters::maxResults() const
{
    return m_parameters->maxResults();
}

void QmlReverseGeocodeParameters::setMaxResults(int maxResults)
{
    if (m_parameters->maxResults() == maxResults)
        return;
    m_parameters->setMaxResults(maxResults);
    emit maxResultsChanged();
}

double QmlReverseGeocodeParameters::maxDistance() const
{
    return m_parameters->maxDistance();
}

void QmlReverseGeocodeParameters::setMaxDistance(double maxDistance)
{
    // Writing 50 over 50 ends here, while NaN over NaN is stored and signalled again.
    if (!QmlGeocodingSupport::differs(m_parameters->maxDistance(), maxDistance))
        return;
    m_parameters->setMaxDistance(maxDistance);
    emit maxDistanceChanged();
}

QString QmlReverseGeocodeParameters::outputLanguageCode() const
{
    return m_parameters->outputLanguageCode();
}

void QmlReverseGeocodeParameters::setOutputLanguageCode(const QString &code)
{
    if (m_parameters->outputLanguageCode() == code)
        return;
    m_parameters->setOutputLanguageCode(code);
    emit outputLanguageCodeChanged();
}

QmlSpatialReference *QmlReverseGeocodeParameters::outputSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_parameters->outputSpatialReference());
}

void QmlReverseGeocodeParameters::setOutputSpatialReference(QmlSpatialReference *spatialReference)
{
    // The link covers later changes of the assigned wrapper: each one stores its current
    // implementation again and signals. It does not do the first store, which follows below.
    QmlGeocodingSupport::follow(this, m_parameters.get(), "outputSpatialReference", spatialReference,
        [this](QmlSpatialReference *value) {
            m_parameters->setOutputSpatialReference(value->rtSpatialReferenceImplSP());
            emit outputSpatialReferenceChanged();
        });
    // Null unsets the reference in the core object.
    m_parameters->setOutputSpatialReference(
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr);
    // Sent even when the same reference is assigned again, as no comparison is made.
    emit outputSpatialReferenceChanged();
}

QQmlListProperty<QObject> QmlReverseGeocodeParameters::parameterObjects()
{
    // Append is the one operation special to this class; count, access and clear are those of
    // QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlReverseGeocodeParameters::appendObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlReverseGeocodeParameters::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *parameters = qobject_cast<QmlReverseGeocodeParameters *>(list->object);
    if (!parameters || !child)
        return;
    // With several spatial references declared, each append replaces the one before, so the last
    // wins.
    if (auto *spatialReference = qobject_cast<QmlSpatialReference *>(child))
        parameters->setOutputSpatialReference(spatialReference);
    // The child joins the object list whatever its type, even when it sets no parameter.
    QmlObject::objectAppend(list, child);
}
