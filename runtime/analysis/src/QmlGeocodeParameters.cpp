/*
 * Carries geocode settings between QML and one implementation object that is made in the
 * constructor and kept for the wrapper's lifetime. Plain values are compared, stored and then
 * announced. Spatial reference, point and area are stored as implementation pointers, and a
 * callback stores them again when the assigned wrapper changes. Children declared in QML pass
 * through appendObject(), which sends them to the fitting setter by their type.
 */
#include "QmlGeocodeParameters.h"

#include "GeocodeParametersImpl.h"
#include "GeometryImpl.h"
#include "PointImpl.h"
#include "QmlGeocodingSupport.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

using QmlGeocodingSupport::differs;

QmlGeocodeParameters::QmlGeocodeParameters(QObject *parent)
    : QmlObject(parent)
    , m_parameters(std::make_shared<QGVImpl::GeocodeParametersImpl>())
{
    // Called here and not in the base constructor, because a virtual call made from this body
    // reaches this class's rtObjectImplSP(), and m_parameters is already set.
    connectSignals();
}

QmlGeocodeParameters::~QmlGeocodeParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeocodeParameters::rtObjectImplSP() const
{
    return m_parameters;
}

QStringList QmlGeocodeParameters::resultAttributeNames() const
{
    return m_parameters->resultAttributeNames();
}

void QmlGeocodeParameters::setResultAttributeNames(const QStringList &names)
{
    // List equality depends on order and case, so replacing {A, B} with {B, A} counts as a change.
    if (m_parameters->resultAttributeNames() == names)
        return;
    m_parameters->setResultAttributeNames(names);
    emit resultAttributeNamesChanged();
}

QStringList QmlGeocodeParameters::categories() const
{
    return m_parameters->categories();
}

void QmlGeocodeParameters::setCategories(const QStringList &categories)
{
    if (m_parameters->categories() == categories)
        return;
    m_parameters->setCategories(categories);
    emit categoriesChanged();
}

QString QmlGeocodeParameters::countryCode() const
{
    return m_parameters->countryCode();
}

void QmlGeocodeParameters::setCountryCode(const QString &countryCode)
{
    // The comparison is case-sensitive: "us" over "US" is stored and announced. A null string
    // equals an empty one in Qt, so that swap stays silent.
    if (m_parameters->countryCode() == countryCode)
        return;
    m_parameters->setCountryCode(countryCode);
    emit countryCodeChanged();
}

bool QmlGeocodeParameters::isForStorage() const
{
    return m_parameters->isForStorage();
}

void QmlGeocodeParameters::setForStorage(bool forStorage)
{
    if (m_parameters->isForStorage() == forStorage)
        return;
    m_parameters->setForStorage(forStorage);
    emit forStorageChanged();
}

int QmlGeocodeParameters::maxResults() const
{
    return m_parameters->maxResults();
}

void QmlGeocodeParameters::setMaxResults(int maxResults)
{
    // No range is applied here, so 0 or a negative number is handed on as given.
    if (m_parameters->maxResults() == maxResults)
        return;
    m_parameters->setMaxResults(maxResults);
    emit maxResultsChanged();
}

double QmlGeocodeParameters::minScore() const
{
    return m_parameters->minScore();
}

void QmlGeocodeParameters::setMinScore(double minScore)
{
    // Doubles go through the shared helper and not through ==, under which NaN would not equal
    // itself.
    if (!differs(m_parameters->minScore(), minScore))
        return;
    m_parameters->setMinScore(minScore);
    emit minScoreChanged();
}

QString QmlGeocodeParameters::outputLanguageCode() const
{
    return m_parameters->outputLanguageCode();
}

void QmlGeocodeParameters::setOutputLanguageCode(const QString &code)
{
    if (m_parameters->outputLanguageCode() == code)
        return;
    m_parameters->setOutputLanguageCode(code);
    emit outputLanguageCodeChanged();
}

QmlSpatialReference *QmlGeocodeParameters::outputSpatialReference() const
{
    // Not the wrapper that was assigned, so comparing object identity in script does not tell
    // whether the value changed.
    return javaScriptOwned<QmlSpatialReference>(m_parameters->outputSpatialReference());
}

void QmlGeocodeParameters::setOutputSpatialReference(QmlSpatialReference *spatialReference)
{
    // Called before the null test below, so follow() sees a null assignment too. The property name
    // sets this value apart from the other two that are followed on the same parameters.
    QmlGeocodingSupport::follow(this, m_parameters.get(), "outputSpatialReference", spatialReference,
        [this](QmlSpatialReference *value) {
            // Asks the wrapper for its pointer again, so the parameters get whichever
            // implementation it holds after the change. The callback dereferences value and so
            // relies on getting a non-null one.
            m_parameters->setOutputSpatialReference(value->rtSpatialReferenceImplSP());
            emit outputSpatialReferenceChanged();
        });
    // The callback serves later changes; this line stores the value being assigned now, and null
    // clears it.
    m_parameters->setOutputSpatialReference(
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr);
    emit outputSpatialReferenceChanged();
}

QmlPoint *QmlGeocodeParameters::preferredSearchLocation() const
{
    return javaScriptOwned<QmlPoint>(m_parameters->preferredSearchLocation());
}

void QmlGeocodeParameters::setPreferredSearchLocation(QmlPoint *point)
{
    QmlGeocodingSupport::follow(
        this, m_parameters.get(), "preferredSearchLocation", point, [this](QmlPoint *value) {
            m_parameters->setPreferredSearchLocation(value->rtPointImplSP());
            emit preferredSearchLocationChanged();
        });
    m_parameters->setPreferredSearchLocation(point ? point->rtPointImplSP() : nullptr);
    emit preferredSearchLocationChanged();
}

QmlGeometry *QmlGeocodeParameters::searchArea() const
{
    // The template used by the other two getters needs a fixed wrapper type, while an area is
    // declared as a general geometry, so the factory makes the wrapper.
    return QmlGeometryFactory::create(m_parameters->searchArea());
}

void QmlGeocodeParameters::setSearchArea(QmlGeometry *area)
{
    QmlGeocodingSupport::follow(this, m_parameters.get(), "searchArea", area, [this](QmlGeometry *value) {
        m_parameters->setSearchArea(value->rtGeometryImplSP());
        emit searchAreaChanged();
    });
    m_parameters->setSearchArea(area ? area->rtGeometryImplSP() : nullptr);
    emit searchAreaChanged();
}

QQmlListProperty<QObject> QmlGeocodeParameters::parameterObjects()
{
    // Appending is replaced by this class's own function, while count, access and clear stay with
    // the base class. No data pointer is needed, as the owner is found through list->object.
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeocodeParameters::appendObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeocodeParameters::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *parameters = qobject_cast<QmlGeocodeParameters *>(list->object);
    if (!parameters || !child)
        return;
    // Goes through the public setters, so a declared child is followed and announced like an
    // assigned one. With two children of the same kind, the later one replaces the earlier.
    if (auto *spatialReference = qobject_cast<QmlSpatialReference *>(child))
        parameters->setOutputSpatialReference(spatialReference);
    else if (auto *point = qobject_cast<QmlPoint *>(child))
        parameters->setPreferredSearchLocation(point);
    // A separate test that leaves points out, because a point is a geometry as well. Without the
    // inner check a declared point would become both the preferred location and the search area.
    if (auto *geometry = qobject_cast<QmlGeometry *>(child)) {
        if (!qobject_cast<QmlPoint *>(child))
            parameters->setSearchArea(geometry);
    }
    // Reached for children of other types too, so they still appear in the list although they set
    // no parameter.
    QmlObject::objectAppend(list, child);
}
