#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

class GeographicTransformationStepImpl;
class SpatialReferenceImpl;

// A transformation between two geographic coordinate systems. The one kind there is, the geographic
// transformation (type 1), is an ordered list of steps, each a coordinate operation of PROJ run forwards
// or inverted.
//
// Its name is the steps' names joined by " + "; its input is the first step's source (its target when the
// step is inverted), its output the last step's target (source when inverted); it misses files when a
// step does; two are equal when their steps are, in order. inverse reverses the steps and their
// directions.
class DatumTransformationImpl : public ObjectImpl
{
    Q_OBJECT

public:
    DatumTransformationImpl();
    ~DatumTransformationImpl() override;

    virtual int datumTransformationType() const { return 1; }
    QString name() const;
    std::shared_ptr<SpatialReferenceImpl> inputSpatialReference() const;
    std::shared_ptr<SpatialReferenceImpl> outputSpatialReference() const;
    bool isMissingProjectionEngineFiles() const;
    std::shared_ptr<DatumTransformationImpl> inverse() const;
    bool operator==(const std::shared_ptr<DatumTransformationImpl> &other) const;

    QList<std::shared_ptr<GeographicTransformationStepImpl>> steps() const { return m_steps; }
    void setSteps(const QList<std::shared_ptr<GeographicTransformationStepImpl>> &steps) { m_steps = steps; }

private:
    QList<std::shared_ptr<GeographicTransformationStepImpl>> m_steps;
};

class GeographicTransformationImpl : public DatumTransformationImpl
{
    Q_OBJECT

public:
    GeographicTransformationImpl();
    explicit GeographicTransformationImpl(
        const QList<std::shared_ptr<GeographicTransformationStepImpl>> &steps);
    ~GeographicTransformationImpl() override;
};

} // namespace QGVImpl
