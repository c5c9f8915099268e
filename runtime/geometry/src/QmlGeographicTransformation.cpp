/*
 * Lets QML build a geographic transformation from declared child steps and read its steps back.
 * While QML creates the object, objectAppend records the step children; componentComplete then
 * passes their core steps to the core transformation. Reads go through stepCount and stepAt, which
 * share m_stepCache and wrap an element when it is asked for. The cache holds core steps rather
 * than wrappers.
 */
#include "QmlGeographicTransformation.h"

#include "DatumTransformationImpl.h"
#include "GeographicTransformationStepImpl.h"
#include "QmlGeographicTransformationStep.h"
#include "QmlJavaScriptOwned.h"

QmlGeographicTransformation::QmlGeographicTransformation(QObject *parent)
    : QmlGeographicTransformation(std::make_shared<QGVImpl::GeographicTransformationImpl>(), parent)
{ }

QmlGeographicTransformation::QmlGeographicTransformation(
    const std::shared_ptr<QGVImpl::GeographicTransformationImpl> &transformation, QObject *parent)
    : QmlDatumTransformation(transformation, parent)
{ }

QmlGeographicTransformation::~QmlGeographicTransformation() = default;

std::shared_ptr<QGVImpl::GeographicTransformationImpl>
QmlGeographicTransformation::rtGeographicTransformationImplSP() const
{
    // The cast is unchecked: it relies on both constructors giving the base a
    // GeographicTransformationImpl.
    return std::static_pointer_cast<QGVImpl::GeographicTransformationImpl>(rtDatumTransformationImplSP());
}

void QmlGeographicTransformation::componentComplete()
{
    QmlObject::componentComplete();
    const auto core = rtGeographicTransformationImplSP();
    auto steps = core->steps();
    for (const auto &declared : qAsConst(m_declaredSteps)) {
        // A QPointer turns null when its object is destroyed, so a step deleted before completion
        // is left out.
        if (!declared)
            continue;
        const auto step = declared->rtGeographicTransformationStepImplSP();
        steps.append(step);
        m_stepCache.append(step);
    }
    // With neither core nor declared steps, the core is left untouched.
    if (!steps.isEmpty())
        core->setSteps(steps);
}

void QmlGeographicTransformation::fillStepCache()
{
    // Empty doubles as "not filled yet": a transformation without steps asks the core again at
    // each read, while a filled cache is kept.
    if (m_stepCache.isEmpty())
        m_stepCache = rtGeographicTransformationImplSP()->steps();
}

QQmlListProperty<QmlGeographicTransformationStep> QmlGeographicTransformation::steps()
{
    return QQmlListProperty<QmlGeographicTransformationStep>(
        this, nullptr, &QmlGeographicTransformation::stepCount, &QmlGeographicTransformation::stepAt);
}

int QmlGeographicTransformation::stepCount(QQmlListProperty<QmlGeographicTransformationStep> *list)
{
    auto *transformation = qobject_cast<QmlGeographicTransformation *>(list->object);
    if (!transformation)
        return 0;
    transformation->fillStepCache();
    return transformation->m_stepCache.size();
}

QmlGeographicTransformationStep *QmlGeographicTransformation::stepAt(
    QQmlListProperty<QmlGeographicTransformationStep> *list, int index)
{
    auto *transformation = qobject_cast<QmlGeographicTransformation *>(list->object);
    if (!transformation)
        return nullptr;
    transformation->fillStepCache();
    // With two cached steps, indexes 0 and 1 are served; -1 and 2 give null.
    if (index < 0 || index >= transformation->m_stepCache.size() || !transformation->m_stepCache.at(index))
        return nullptr;
    return javaScriptOwned<QmlGeographicTransformationStep>(transformation->m_stepCache.at(index));
}

QQmlListProperty<QObject> QmlGeographicTransformation::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeographicTransformation::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGeographicTransformation::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    if (!child)
        return;
    auto *transformation = qobject_cast<QmlGeographicTransformation *>(list->object);
    auto *step = qobject_cast<QmlGeographicTransformationStep *>(child);
    // The step is just recorded here, since the core gets its list in one call at completion.
    if (transformation && step)
        transformation->m_declaredSteps.append(step);
    // Steps go to the general child list as well, beside children of other types.
    QmlObject::objectAppend(list, child);
}
