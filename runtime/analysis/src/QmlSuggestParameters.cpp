/*
 * Carries the settings of a suggestion between QML and a shared SuggestParametersImpl. Plain
 * values are compared, stored and then signalled. The preferred location and the search area are
 * objects, so their setters also hand QmlGeocodingSupport::follow a callback that writes the
 * object's implementation again and signals. Objects declared inside are sorted by type into those
 * two setters.
 */
#include "QmlSuggestParameters.h"

#include "GeometryImpl.h"
#include "PointImpl.h"
#include "QmlGeocodingSupport.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "SuggestParametersImpl.h"

QmlSuggestParameters::QmlSuggestParameters(QObject *parent)
    : QmlSuggestParameters(nullptr, parent)
{ }

QmlSuggestParameters::QmlSuggestParameters(
    const std::shared_ptr<QGVImpl::SuggestParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_parameters(impl ? impl : std::make_shared<QGVImpl::SuggestParametersImpl>())
{
    // Called once m_parameters is filled, so rtObjectImplSP() already answers with the
    // implementation.
    connectSignals();
}

QmlSuggestParameters::~QmlSuggestParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSuggestParameters::rtObjectImplSP() const
{
    return m_parameters;
}

QStringList QmlSuggestParameters::categories() const
{
    return m_parameters->categories();
}

void QmlSuggestParameters::setCategories(const QStringList &categories)
{
    // List equality depends on order: [A, B] replaced by [B, A] is stored and signalled.
    if (m_parameters->categories() == categories)
        return;
    m_parameters->setCategories(categories);
    emit categoriesChanged();
}

QString QmlSuggestParameters::countryCode() const
{
    return m_parameters->countryCode();
}

void QmlSuggestParameters::setCountryCode(const QString &countryCode)
{
    if (m_parameters->countryCode() == countryCode)
        return;
    m_parameters->setCountryCode(countryCode);
    emit countryCodeChanged();
}

int QmlSuggestParameters::maxResults() const
{
    return m_parameters->maxResults();
}

void QmlSuggestParameters::setMaxResults(int maxResults)
{
    if (m_parameters->maxResults() == maxResults)
        return;
    m_parameters->setMaxResults(maxResults);
    emit maxResultsChanged();
}

QmlPoint *QmlSuggestParameters::preferredSearchLocation() const
{
    return javaScriptOwned<QmlPoint>(m_parameters->preferredSearchLocation());
}

void QmlSuggestParameters::setPreferredSearchLocation(QmlPoint *point)
{
    // The callback uses its value without a check, so it must only be run with an object, never
    // with null.
    QmlGeocodingSupport::follow(
        this, m_parameters.get(), "preferredSearchLocation", point, [this](QmlPoint *value) {
            m_parameters->setPreferredSearchLocation(value->rtPointImplSP());
            emit preferredSearchLocationChanged();
        });
    // Written here too, apart from the callback, because a null point has to clear the location.
    // There is no comparison, so setting the same point again signals again.
    m_parameters->setPreferredSearchLocation(point ? point->rtPointImplSP() : nullptr);
    emit preferredSearchLocationChanged();
}

QmlGeometry *QmlSuggestParameters::searchArea() const
{
    // The factory picks the wrapper class, whereas the location above is known to be a point.
    return QmlGeometryFactory::create(m_parameters->searchArea());
}

void QmlSuggestParameters::setSearchArea(QmlGeometry *area)
{
    QmlGeocodingSupport::follow(this, m_parameters.get(), "searchArea", area, [this](QmlGeometry *value) {
        m_parameters->setSearchArea(value->rtGeometryImplSP());
        emit searchAreaChanged();
    });
    m_parameters->setSearchArea(area ? area->rtGeometryImplSP() : nullptr);
    emit searchAreaChanged();
}

QQmlListProperty<QObject> QmlSuggestParameters::parameterObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlSuggestParameters::appendObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlSuggestParameters::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *parameters = qobject_cast<QmlSuggestParameters *>(list->object);
    if (!parameters || !child)
        return;
    // Points are tested first, so a declared point becomes the preferred location and never the
    // search area. With two points the later one wins.
    if (auto *point = qobject_cast<QmlPoint *>(child))
        parameters->setPreferredSearchLocation(point);
    else if (auto *geometry = qobject_cast<QmlGeometry *>(child))
        parameters->setSearchArea(geometry);
    // Runs whatever the type, so children that are neither a point nor a geometry are handed on to
    // the object list as well.
    QmlObject::objectAppend(list, child);
}
