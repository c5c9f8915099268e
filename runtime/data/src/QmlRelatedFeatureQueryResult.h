/*
 * Declares the QML wrapper around the result of a related-features query. It is both a QmlObject
 * and a QmlFeatureSet, so code that takes any feature set can read it through the overridden
 * accessors, while the feature, related table and relationship are its own additions. All
 * properties are CONSTANT: the result is given once, at construction, and there are no setters or
 * change signals.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlFeatureSet.h"
#include "QmlObject.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class FieldImpl;
class RelatedFeatureQueryResultImpl;
} // namespace QGVImpl

class QmlFeatureIterator;
class QmlField;
class QmlRelationshipInfo;
class QmlSpatialReference;
class QmlTerrikFeature;
class QmlTerrikFeatureTable;

// The features related to one feature through one relationship ("RelatedFeatureQueryResult").
class QmlRelatedFeatureQueryResult : public QmlObject, public QmlFeatureSet
{
    Q_OBJECT

    Q_PROPERTY(bool transferLimitExceeded READ transferLimitExceeded CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlField> fields READ fields CONSTANT)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QmlFeatureIterator *iterator READ iterator CONSTANT)
    Q_PROPERTY(QmlTerrikFeature *feature READ feature CONSTANT)
    // The related table's one wrapper.
    Q_PROPERTY(QmlTerrikFeatureTable *relatedTable READ relatedTable CONSTANT)
    Q_PROPERTY(QmlRelationshipInfo *relationshipInfo READ relationshipInfo CONSTANT)

public:
    // A null result is accepted; the property getters test for it and the implementation accessors
    // then return null.
    QmlRelatedFeatureQueryResult(
        const std::shared_ptr<QGVImpl::RelatedFeatureQueryResultImpl> &result, QObject *parent);
    ~QmlRelatedFeatureQueryResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::FeatureSetImpl *rtFeatureSetImpl() const override;
    QGVImpl::FeatureSetImpl *rtFeatureSetImpl() override;
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() override;
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() const override;
    QmlEnums::GeometryType geometryType() const override;
    QmlSpatialReference *spatialReference() const override;
    QQmlListProperty<QmlField> fields() const override;
    QmlFeatureIterator *iterator() const override;

    bool transferLimitExceeded() const;
    QmlTerrikFeature *feature() const;
    QmlTerrikFeatureTable *relatedTable() const;
    QmlRelationshipInfo *relationshipInfo() const;

private:
    // Shared with whoever else holds the result, so the implementation lives at least as long as
    // this wrapper.
    std::shared_ptr<QGVImpl::RelatedFeatureQueryResultImpl> m_result;
    // Mutable because the const fields() fills it at first read. It has to be a member: the list
    // handed to QML stores its address, which a local list would leave dangling.
    mutable QList<std::shared_ptr<QGVImpl::FieldImpl>> m_fields;
};
