#include "QmlGeocodeParameters.h"

#include "GeocodeParametersImpl.h"

QmlGeocodeParameters::QmlGeocodeParameters(QObject *parent)
    : QmlObject(parent)
    , m_parameters(std::make_shared<QGVImpl::GeocodeParametersImpl>())
{
    connectSignals();
}

QmlGeocodeParameters::~QmlGeocodeParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeocodeParameters::rtObjectImplSP() const
{
    return m_parameters;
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
    // NaN differs from every value, itself included.
    if (m_parameters->minScore() == minScore)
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

QStringList QmlGeocodeParameters::resultAttributeNames() const
{
    return m_parameters->resultAttributeNames();
}

void QmlGeocodeParameters::setResultAttributeNames(const QStringList &names)
{
    if (m_parameters->resultAttributeNames() == names)
        return;
    m_parameters->setResultAttributeNames(names);
    emit resultAttributeNamesChanged();
}
