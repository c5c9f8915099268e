/*
 * Shows a core datum transformation to QML and supplies the callbacks for list properties of such
 * transformations. Getters read the held core object on each call, and the inverse goes through
 * the factory that picks the wrapper class. The list callbacks work on a list of core pointers,
 * not wrappers: reading an element creates a wrapper, and appending one unwraps it.
 */
#include "QmlDatumTransformation.h"

#include "DatumTransformationImpl.h"
#include "QmlDatumTransformationFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

QmlDatumTransformation::QmlDatumTransformation(
    const std::shared_ptr<QGVImpl::DatumTransformationImpl> &transformation, QObject *parent)
    : QmlObject(parent)
    , m_transformation(transformation)
{
    // Gives the core object a pointer to this wrapper. The getters below dereference
    // m_transformation, so they need a wrapper made with a non-null one.
    if (m_transformation)
        m_transformation->setOuter(this);
}

QmlDatumTransformation::~QmlDatumTransformation() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlDatumTransformation::rtObjectImplSP() const
{
    return m_transformation;
}

QString QmlDatumTransformation::name() const
{
    return m_transformation->name();
}

QmlSpatialReference *QmlDatumTransformation::inputSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_transformation->inputSpatialReference());
}

QmlSpatialReference *QmlDatumTransformation::outputSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_transformation->outputSpatialReference());
}

QmlDatumTransformation *QmlDatumTransformation::inverse() const
{
    // The factory returns null for an inverse that is missing or not of type 1.
    return QmlDatumTransformationFactory::create(m_transformation->inverse());
}

bool QmlDatumTransformation::missingProjectionEngineFiles() const
{
    return m_transformation->isMissingProjectionEngineFiles();
}

QmlEnums::DatumTransformationType QmlDatumTransformation::datumTransformationType() const
{
    return static_cast<QmlEnums::DatumTransformationType>(m_transformation->datumTransformationType());
}

bool QmlDatumTransformation::equals(QmlDatumTransformation *transformation) const
{
    return transformation && *m_transformation == transformation->rtDatumTransformationImplSP();
}

namespace {
using DatumTransformationImplList = QList<std::shared_ptr<QGVImpl::DatumTransformationImpl>>;

// The data field is an untyped pointer, so the cast is unchecked: the property must have been
// built with the address of exactly this list type.
DatumTransformationImplList *datumTransformationImpls(QQmlListProperty<QmlDatumTransformation> *list)
{
    return list ? static_cast<DatumTransformationImplList *>(list->data) : nullptr;
}
} // namespace

int QmlDatumTransformation::listCount(QQmlListProperty<QmlDatumTransformation> *list)
{
    const DatumTransformationImplList *impls = datumTransformationImpls(list);
    return impls ? impls->size() : 0;
}

QmlDatumTransformation *QmlDatumTransformation::listAt(
    QQmlListProperty<QmlDatumTransformation> *list, int index)
{
    const DatumTransformationImplList *impls = datumTransformationImpls(list);
    // With three elements, 0 to 2 pass, while -1 and 3 give null.
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return QmlDatumTransformationFactory::create(impls->at(index));
}

void QmlDatumTransformation::listAppend(
    QQmlListProperty<QmlDatumTransformation> *list, QmlDatumTransformation *object)
{
    DatumTransformationImplList *impls = datumTransformationImpls(list);
    // The list shares ownership of the core object, so the wrapper may be destroyed afterwards.
    if (impls && object)
        impls->append(object->m_transformation);
}

void QmlDatumTransformation::listClear(QQmlListProperty<QmlDatumTransformation> *list)
{
    if (DatumTransformationImplList *impls = datumTransformationImpls(list))
        impls->clear();
}
