/*
 * Picks the QML wrapper class for a core transformation by its type number.
 */
#include "QmlDatumTransformationFactory.h"

#include "DatumTransformationImpl.h"
#include "QmlGeographicTransformation.h"
#include "QmlJavaScriptOwned.h"

QmlDatumTransformation *QmlDatumTransformationFactory::create(
    const std::shared_ptr<QGVImpl::DatumTransformationImpl> &transformation)
{
    if (!transformation || transformation->datumTransformationType() != 1)
        return nullptr;
    // The static cast checks nothing at run time; the test for type 1 justifies it.
    return javaScriptOwned<QmlGeographicTransformation>(
        std::static_pointer_cast<QGVImpl::GeographicTransformationImpl>(transformation));
}
