#pragma once

#include "ObjectImpl.h"
#include "ProjContext.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class SpatialReferenceImpl;

// One step of a geographic transformation: a coordinate operation of PROJ's database by its EPSG code
// (wkid), or one read from well-known text (wkText, when there is no code), run forwards or inverted. Its
// projection engine files are the grids the operation uses (their short names); it misses files when PROJ
// cannot find one of them in its search path. Equal steps have the same code or text and direction.
class GeographicTransformationStepImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GeographicTransformationStepImpl();
    GeographicTransformationStepImpl(int wkid, bool inverse);
    GeographicTransformationStepImpl(const QString &wkText, bool inverse);
    ~GeographicTransformationStepImpl() override;

    int wkid() const { return m_wkid; }
    void setWkid(int wkid);
    QString wkText() const { return m_wkText; }
    void setWkText(const QString &wkText);
    bool isInverse() const { return m_inverse; }
    void setIsInverse(bool inverse) { m_inverse = inverse; }

    std::shared_ptr<GeographicTransformationStepImpl> inverse() const;
    // PROJ's name of the operation in the step's direction ("Inverse of ..." when inverted); empty when
    // PROJ knows no such operation.
    QString name() const;
    std::shared_ptr<SpatialReferenceImpl> sourceSpatialReference() const;
    std::shared_ptr<SpatialReferenceImpl> targetSpatialReference() const;
    QStringList projectionEngineFilenames() const;
    bool isMissingProjectionEngineFiles() const;
    bool operator==(const std::shared_ptr<GeographicTransformationStepImpl> &other) const;

    // The operation on the calling thread's context, in the step's direction; null when PROJ knows none.
    ProjObject operation() const;

private:
    int m_wkid = -1;
    QString m_wkText;
    bool m_inverse = false;
};

} // namespace QGVImpl
