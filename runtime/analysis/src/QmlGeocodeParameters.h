#pragma once

#include "QmlObject.h"

#include <QStringList>

#include <memory>

namespace QGVImpl {
class GeocodeParametersImpl;
} // namespace QGVImpl

// What a geocode asks for ("GeocodeParameters"). A setter emits when the value differs; a NaN minScore
// never equals the one set, so it emits each time.
class QmlGeocodeParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList categories READ categories WRITE setCategories NOTIFY categoriesChanged)
    Q_PROPERTY(QString countryCode READ countryCode WRITE setCountryCode NOTIFY countryCodeChanged)
    Q_PROPERTY(bool forStorage READ isForStorage WRITE setForStorage NOTIFY forStorageChanged)
    Q_PROPERTY(int maxResults READ maxResults WRITE setMaxResults NOTIFY maxResultsChanged)
    Q_PROPERTY(double minScore READ minScore WRITE setMinScore NOTIFY minScoreChanged)
    Q_PROPERTY(QString outputLanguageCode READ outputLanguageCode WRITE setOutputLanguageCode NOTIFY
            outputLanguageCodeChanged)
    Q_PROPERTY(QStringList resultAttributeNames READ resultAttributeNames WRITE setResultAttributeNames NOTIFY
            resultAttributeNamesChanged)

public:
    Q_INVOKABLE explicit QmlGeocodeParameters(QObject *parent = nullptr);
    ~QmlGeocodeParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::GeocodeParametersImpl> rtGeocodeParametersImplSP() const { return m_parameters; }

    QStringList categories() const;
    void setCategories(const QStringList &categories);
    QString countryCode() const;
    void setCountryCode(const QString &countryCode);
    bool isForStorage() const;
    void setForStorage(bool forStorage);
    int maxResults() const;
    void setMaxResults(int maxResults);
    double minScore() const;
    void setMinScore(double minScore);
    QString outputLanguageCode() const;
    void setOutputLanguageCode(const QString &code);
    QStringList resultAttributeNames() const;
    void setResultAttributeNames(const QStringList &names);

signals:
    void categoriesChanged();
    void countryCodeChanged();
    void forStorageChanged();
    void maxResultsChanged();
    void minScoreChanged();
    void outputLanguageCodeChanged();
    void resultAttributeNamesChanged();

private:
    std::shared_ptr<QGVImpl::GeocodeParametersImpl> m_parameters;
};
