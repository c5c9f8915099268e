// A transformation step's well-known text from outside: read by PROJ as the step, then its name, spatial
// references, grids, inverse and a projection of a point through it. Whatever the step answers, the
// projection either gives a point or reports an error.
#include "DatumTransformationImpl.h"
#include "GeographicTransformationStepImpl.h"
#include "GeometryEngineImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

using namespace QGVImpl;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bool inverted = size > 0 && (data[0] & 1);
    const QString text = QString::fromUtf8(
        reinterpret_cast<const char *>(data) + (size > 0 ? 1 : 0), int(size > 0 ? size - 1 : 0));
    const auto step = std::make_shared<GeographicTransformationStepImpl>(text, inverted);
    step->name();
    step->projectionEngineFilenames();
    step->isMissingProjectionEngineFiles();
    const auto transformation = std::make_shared<GeographicTransformationImpl>(
        QList<std::shared_ptr<GeographicTransformationStepImpl>> { step, step->inverse() });
    transformation->name();
    const auto inverse = transformation->inverse();
    if (!(*inverse->inverse() == transformation))
        std::abort();
    const auto input = transformation->inputSpatialReference();
    if (input && !input->isEmpty()) {
        const auto point = std::make_shared<PointImpl>(10.5, 45.25, input);
        const auto output = transformation->outputSpatialReference();
        if (output)
            GeometryEngineImpl::instance()->project(point, output, transformation);
    }
    return 0;
}
