/*
 * Declares the QML access to the core's datum transformations: single ones through
 * transformation(), lists through the two queries by suitability. The object holds no catalog data
 * of its own besides the results of the last list query. Both list queries write to that one
 * member, so each starts by emptying it.
 */
#pragma once

#include "QmlObject.h"

#include <QUrl>
#include <QVariantList>

namespace QGVImpl {
class DatumTransformationImpl;
class ErrorImpl;
} // namespace QGVImpl

class QmlDatumTransformation;
class QmlEnvelope;
class QmlSpatialReference;

// The transformation catalog singleton ("TransformationCatalog"), over the process's one core catalog,
// whose errors land in error. Writing projectionEngineDirectory emits nothing.
class QmlTransformationCatalog : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl projectionEngineDirectory READ projectionEngineDirectory WRITE
            setProjectionEngineDirectory NOTIFY projectionEngineDirectoryChanged)

public:
    explicit QmlTransformationCatalog(QObject *parent = nullptr);
    ~QmlTransformationCatalog() override;

    QUrl projectionEngineDirectory() const;
    void setProjectionEngineDirectory(const QUrl &directory);

    Q_INVOKABLE QmlDatumTransformation *transformation(
        QmlSpatialReference *inputSpatialReference, QmlSpatialReference *outputSpatialReference);
    Q_INVOKABLE QmlDatumTransformation *transformation(QmlSpatialReference *inputSpatialReference,
        QmlSpatialReference *outputSpatialReference, QmlEnvelope *areaOfInterest);
    Q_INVOKABLE QVariantList transformationsBySuitability(
        QmlSpatialReference *inputSpatialReference, QmlSpatialReference *outputSpatialReference);
    // Has a name of its own, unlike the overloads of transformation(), and asks the core's query
    // that takes an area.
    Q_INVOKABLE QVariantList transformationsBySuitabilityWithAreaOfInterest(
        QmlSpatialReference *inputSpatialReference, QmlSpatialReference *outputSpatialReference,
        QmlEnvelope *areaOfInterest);

signals:
    void projectionEngineDirectoryChanged();

private:
    void onErrorOccurred(const std::shared_ptr<QGVImpl::ErrorImpl> &error);
    // Appends wrappers to m_results and returns the list; the caller must clear m_results first.
    QVariantList keep(const QList<std::shared_ptr<QGVImpl::DatumTransformationImpl>> &found);

    // Results of the latest list query only.
    QVariantList m_results;
};
