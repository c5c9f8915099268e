#pragma once

#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <QJsonValue>
#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class SpatialReferenceImpl;
} // namespace QGVImpl

class QmlPoint;
class QmlUnit;

// A coordinate system ("SpatialReference"), by WKID, well-known text or JSON, optionally with a vertical
// WKID. Settled at completion: wkid, wkText and json refuse a later write with an error, verticalWkid
// ignores it. Every setter that changes it replaces the implementation object and emits objectChanged;
// the property signals fire only at completion. Also a singleton of the same name.
class QmlSpatialReference : public QmlObject, public QmlJsonSerializable
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(int wkid READ wkid WRITE setWkid NOTIFY wkidChanged)
    Q_PROPERTY(QString wkText READ wkText WRITE setWktext NOTIFY wkTextChanged)
    // A vertical WKID written before any wkid waits for it.
    Q_PROPERTY(int verticalWkid READ verticalWkid WRITE setVerticalWkid NOTIFY verticalWkidChanged)
    Q_PROPERTY(QmlUnit *unit READ unit NOTIFY unitChanged)
    Q_PROPERTY(bool isPannable READ isPannable NOTIFY isPannableChanged)
    Q_PROPERTY(bool isGeographic READ isGeographic NOTIFY isGeographicChanged)
    Q_PROPERTY(bool isProjected READ isProjected NOTIFY isProjectedChanged)
    Q_PROPERTY(QmlSpatialReference *baseGeographic READ baseGeographic NOTIFY baseGeographicChanged)

public:
    Q_INVOKABLE explicit QmlSpatialReference(QObject *parent = nullptr);
    // A null implementation object is replaced by the empty spatial reference.
    QmlSpatialReference(
        const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference, QObject *parent);
    ~QmlSpatialReference() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    void setJson(const QJsonValue &json) override;

    int wkid() const;
    void setWkid(int wkid);
    QString wkText() const;
    void setWktext(const QString &wkText);
    int verticalWkid() const;
    void setVerticalWkid(int verticalWkid);
    QmlUnit *unit() const;
    bool isPannable() const;
    bool isGeographic() const;
    bool isProjected() const;
    QmlSpatialReference *baseGeographic() const;

    Q_INVOKABLE bool equals(QmlSpatialReference *other) const;
    Q_REVISION(3) Q_INVOKABLE double convergenceAngle(QmlPoint *point) const;
    // One object per process each, which lives until the process ends; the same whichever spatial
    // reference they are called on.
    Q_INVOKABLE static QmlSpatialReference *createWgs84();
    Q_INVOKABLE static QmlSpatialReference *createWebMercator();

    QGVImpl::SpatialReferenceImpl *rtSpatialReferenceImpl();
    const QGVImpl::SpatialReferenceImpl *rtSpatialReferenceImpl() const;
    std::shared_ptr<QGVImpl::SpatialReferenceImpl> rtSpatialReferenceImplSP() const;

    // List functions for a list property whose data is a QList<std::shared_ptr<SpatialReferenceImpl>>.
    static int listCount(QQmlListProperty<QmlSpatialReference> *list);
    static QmlSpatialReference *listAt(QQmlListProperty<QmlSpatialReference> *list, int index);
    static void listAppend(QQmlListProperty<QmlSpatialReference> *list, QmlSpatialReference *object);
    static void listClear(QQmlListProperty<QmlSpatialReference> *list);

signals:
    void wkidChanged();
    void wkTextChanged();
    void verticalWkidChanged();
    void unitChanged();
    void isPannableChanged();
    void isGeographicChanged();
    void isProjectedChanged();
    void baseGeographicChanged();

private:
    void replace(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference);

    std::shared_ptr<QGVImpl::SpatialReferenceImpl> m_spatialReference;
    int m_pendingVerticalWkid = -1;
};
