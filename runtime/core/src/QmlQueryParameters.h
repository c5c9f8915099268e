/*
 * Exposes a core feature query to QML as bindable properties. QML reads and writes through the
 * getters and setters, the change signals make bindings evaluate again, and C++ code reaches the
 * shared core object through the rt accessors. Values that are objects themselves are assigned as
 * wrappers, and follow() ties such a value to its property so that a later change inside it can be
 * applied again. Members marked with a revision are visible only to QML registrations of that
 * revision or a later one.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"
#include "QmlOrderBy.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace QGVImpl {
// An incomplete type is enough for the pointers and the shared_ptr used here; a source file that
// calls into the core query has to include its header.
class QueryParametersImpl;
} // namespace QGVImpl

class QmlGeometry;
class QmlSpatialReference;
class QmlTimeExtent;

// A feature query ("QueryParameters"). Every value lives in the core object; object-valued reads are new
// wrappers owned by JavaScript over the core's values. A Geometry, SpatialReference (the output one),
// OrderBy or TimeExtent declared inside is applied as if assigned.
class QmlQueryParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(QmlSpatialReference *inSpatialReference READ inSpatialReference NOTIFY geometryChanged)
    Q_PROPERTY(double maxAllowableOffset READ maxAllowableOffset WRITE setMaxAllowableOffset NOTIFY
            maxAllowableOffsetChanged)
    Q_PROPERTY(int maxFeatures READ maxFeatures WRITE setMaxFeatures NOTIFY maxFeaturesChanged)
    // 64-bit ids as decimal texts; texts that are not such numbers are left out.
    Q_PROPERTY(QStringList objectIds READ objectIds WRITE setObjectIds NOTIFY objectIdsChanged)
    // The ids as numbers; an id a double cannot hold exactly sets an overflow error when read.
    Q_PROPERTY(QVariantList objectIdsAsInts READ objectIdsAsInts WRITE setObjectIdsAsInts NOTIFY
            objectIdsAsIntsChanged REVISION 3)
    Q_PROPERTY(QQmlListProperty<QmlOrderBy> orderByFields READ orderByFields NOTIFY orderByFieldsChanged)
    Q_PROPERTY(QmlSpatialReference *outSpatialReference READ outSpatialReference WRITE setOutSpatialReference
            NOTIFY outSpatialReferenceChanged)
    Q_PROPERTY(bool returnGeometry READ isReturnGeometry WRITE setReturnGeometry NOTIFY returnGeometryChanged)
    Q_PROPERTY(QmlEnums::SpatialRelationship spatialRelationship READ spatialRelationship WRITE
            setSpatialRelationship NOTIFY spatialRelationshipChanged)
    Q_PROPERTY(QString whereClause READ whereClause WRITE setWhereClause NOTIFY whereClauseChanged)
    Q_PROPERTY(int resultOffset READ resultOffset WRITE setResultOffset NOTIFY resultOffsetChanged REVISION 3)
    Q_PROPERTY(
        QmlTimeExtent *timeExtent READ timeExtent WRITE setTimeExtent NOTIFY timeExtentChanged REVISION 3)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Q_INVOKABLE on a constructor lets the class be created through its QMetaObject as well as by
    // a direct call.
    Q_INVOKABLE explicit QmlQueryParameters(QObject *parent = nullptr);
    QmlQueryParameters(const std::shared_ptr<QGVImpl::QueryParametersImpl> &queryParameters, QObject *parent);
    ~QmlQueryParameters() override;

    // Has to be defined where QueryParametersImpl is a complete type, because the conversion to
    // the ObjectImpl base is not possible from the forward declaration.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlGeometry *geometry() const;
    void setGeometry(QmlGeometry *geometry);
    QmlSpatialReference *inSpatialReference() const;
    double maxAllowableOffset() const;
    void setMaxAllowableOffset(double maxAllowableOffset);
    int maxFeatures() const;
    void setMaxFeatures(int maxFeatures);
    QStringList objectIds() const;
    void setObjectIds(const QStringList &objectIds);
    // Not const, unlike objectIds(), because a read can set an error on this object. An id such as
    // 9007199254740993 (2^53 + 1) has no exact double; the nearest one is 9007199254740992.
    QVariantList objectIdsAsInts();
    void setObjectIdsAsInts(const QVariantList &objectIds);
    QQmlListProperty<QmlOrderBy> orderByFields();
    QmlSpatialReference *outSpatialReference() const;
    void setOutSpatialReference(QmlSpatialReference *spatialReference);
    bool isReturnGeometry() const;
    void setReturnGeometry(bool returnGeometry);
    QmlEnums::SpatialRelationship spatialRelationship() const;
    void setSpatialRelationship(QmlEnums::SpatialRelationship spatialRelationship);
    QString whereClause() const;
    void setWhereClause(const QString &whereClause);
    int resultOffset() const;
    void setResultOffset(int resultOffset);
    QmlTimeExtent *timeExtent() const;
    void setTimeExtent(QmlTimeExtent *timeExtent);

    QQmlListProperty<QObject> objects();
    // Static because QQmlListProperty calls plain function pointers; the owning wrapper has to be
    // found through the list argument.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    QGVImpl::QueryParametersImpl *rtQueryParametersImpl();
    const QGVImpl::QueryParametersImpl *rtQueryParametersImpl() const;
    std::shared_ptr<QGVImpl::QueryParametersImpl> rtQueryParametersImplSP();
    // Even a const wrapper hands out a core object that can be modified; the shared pointer also
    // keeps it alive after the wrapper is gone.
    std::shared_ptr<QGVImpl::QueryParametersImpl> rtQueryParametersImplSP() const;

signals:
    // Also notifies inSpatialReference, which has no setter and no signal of its own.
    void geometryChanged();
    void maxAllowableOffsetChanged();
    void maxFeaturesChanged();
    void objectIdsChanged();
    // Bindings on objectIdsAsInts listen to this signal and not to objectIdsChanged.
    Q_REVISION(3) void objectIdsAsIntsChanged();
    // The orderByFields property itself carries no revision, so a registration of revision 0 has
    // the property but not this signal's handler.
    Q_REVISION(1) void orderByFieldsChanged();
    void outSpatialReferenceChanged();
    void returnGeometryChanged();
    void spatialRelationshipChanged();
    void whereClauseChanged();
    Q_REVISION(3) void resultOffsetChanged();
    Q_REVISION(3) void timeExtentChanged();

private:
    // Drops the link kept for the property and, for a value, follows its objectChanged with reapply.
    void follow(QmlObject *value, const char *property, const std::function<void()> &reapply);
    void appendOrderBy(QmlOrderBy *orderBy);
    static void orderByAppend(QQmlListProperty<QmlOrderBy> *list, QmlOrderBy *orderBy);
    static void orderByClear(QQmlListProperty<QmlOrderBy> *list);

    std::shared_ptr<QGVImpl::QueryParametersImpl> m_queryParameters;
    // Kept in the wrapper beside the core object, so a change to how the order is stored has to
    // consider both.
    QmlOrderBy::ImplList m_orderByFields;
};
