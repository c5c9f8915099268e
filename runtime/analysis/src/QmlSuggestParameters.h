#pragma once

#include "QmlObject.h"

#include <QStringList>

#include <memory>

namespace QGVImpl {
class SuggestParametersImpl;
} // namespace QGVImpl

class QmlGeometry;
class QmlPoint;

// What a suggestion asks for ("SuggestParameters"), with the setter rules of GeocodeParameters. Made over
// a locator task's own parameters, it changes what that task uses.
class QmlSuggestParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList categories READ categories WRITE setCategories NOTIFY categoriesChanged)
    Q_PROPERTY(QString countryCode READ countryCode WRITE setCountryCode NOTIFY countryCodeChanged)
    Q_PROPERTY(int maxResults READ maxResults WRITE setMaxResults NOTIFY maxResultsChanged)
    Q_PROPERTY(QmlPoint *preferredSearchLocation READ preferredSearchLocation WRITE setPreferredSearchLocation
            NOTIFY preferredSearchLocationChanged)
    Q_PROPERTY(QmlGeometry *searchArea READ searchArea WRITE setSearchArea NOTIFY searchAreaChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ parameterObjects)

public:
    Q_INVOKABLE explicit QmlSuggestParameters(QObject *parent = nullptr);
    // An empty impl gives new parameters.
    QmlSuggestParameters(const std::shared_ptr<QGVImpl::SuggestParametersImpl> &impl, QObject *parent);
    ~QmlSuggestParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::SuggestParametersImpl *rtSuggestParametersImpl() const { return m_parameters.get(); }
    std::shared_ptr<QGVImpl::SuggestParametersImpl> rtSuggestParametersImplSP() const { return m_parameters; }

    QStringList categories() const;
    void setCategories(const QStringList &categories);
    QString countryCode() const;
    void setCountryCode(const QString &countryCode);
    int maxResults() const;
    void setMaxResults(int maxResults);
    // New wrappers owned by the script engine on every read; null when unset.
    QmlPoint *preferredSearchLocation() const;
    void setPreferredSearchLocation(QmlPoint *point);
    QmlGeometry *searchArea() const;
    void setSearchArea(QmlGeometry *area);

    QQmlListProperty<QObject> parameterObjects();

signals:
    void categoriesChanged();
    void countryCodeChanged();
    void maxResultsChanged();
    void preferredSearchLocationChanged();
    void searchAreaChanged();

private:
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::SuggestParametersImpl> m_parameters;
};
