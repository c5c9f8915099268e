/*
 * Exposes one core transformation step to QML, whose wkid, wkText and inverse can be written
 * during creation. Each setter first refuses a late write, then drops an unchanged value, and
 * otherwise writes to the core step and signals. Getters read the core step directly, so the
 * wrapper keeps no copy of the values. The static list functions work on a plain list of core
 * steps reached through the property's data pointer, and listAt makes wrappers on demand.
 */
#include "QmlGeographicTransformationStep.h"

#include "GeographicTransformationStepImpl.h"
#include "QmlJavaScriptOwned.h"
#include "TerrikRuntimeLogging.h"

QmlGeographicTransformationStep::QmlGeographicTransformationStep(QObject *parent)
    : QmlGeographicTransformationStep(nullptr, parent)
{ }

// A null step is replaced by a new core step, so m_step is never null and the getters use it
// without a check. The default constructor relies on this by passing null.
QmlGeographicTransformationStep::QmlGeographicTransformationStep(
    const std::shared_ptr<QGVImpl::GeographicTransformationStepImpl> &step, QObject *parent)
    : QmlObject(parent)
    , m_step(step ? step : std::make_shared<QGVImpl::GeographicTransformationStepImpl>())
{
    connectSignals();
}

QmlGeographicTransformationStep::~QmlGeographicTransformationStep() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeographicTransformationStep::rtObjectImplSP() const
{
    return m_step;
}

int QmlGeographicTransformationStep::wkid() const
{
    return m_step->wkid();
}

void QmlGeographicTransformationStep::setWkid(int wkid)
{
    // This test comes before the comparison, so a late write is refused even when it repeats the
    // current value.
    if (!isInstantiating()) {
        setRefusal(QML_GEOMETRY(), "void QmlGeographicTransformationStep::setWkid(int)",
            QStringLiteral("Cannot set wkid on a geographic transformation step after it is instantiated"));
        return;
    }
    if (m_step->wkid() == wkid)
        return;
    m_step->setWkid(wkid);
    emit wkidChanged();
}

QString QmlGeographicTransformationStep::wkText() const
{
    return m_step->wkText();
}

void QmlGeographicTransformationStep::setWkText(const QString &wkText)
{
    if (!isInstantiating()) {
        setRefusal(QML_GEOMETRY(), "void QmlGeographicTransformationStep::setWkText(const QString&)",
            QStringLiteral("Cannot set wkText on a geographic transformation step after it is instantiated"));
        return;
    }
    // Writing the text already held changes nothing and emits no signal.
    if (m_step->wkText() == wkText)
        return;
    m_step->setWkText(wkText);
    emit wkTextChanged();
}

bool QmlGeographicTransformationStep::inverse() const
{
    return m_step->isInverse();
}

void QmlGeographicTransformationStep::setInverse(bool inverse)
{
    if (!isInstantiating()) {
        setRefusal(QML_GEOMETRY(), "void QmlGeographicTransformationStep::setInverse(bool)",
            QStringLiteral(
                "Cannot set isInverse on a geographic transformation step after it is instantiated"));
        return;
    }
    if (m_step->isInverse() == inverse)
        return;
    m_step->setIsInverse(inverse);
    emit inverseChanged();
}

QmlGeographicTransformationStep *QmlGeographicTransformationStep::inverseTransformation() const
{
    // Two reads give two different objects for the same step, so compare them with equals, not by
    // identity.
    return javaScriptOwned<QmlGeographicTransformationStep>(m_step->inverse());
}

QStringList QmlGeographicTransformationStep::projectionEngineFilenames() const
{
    return m_step->projectionEngineFilenames();
}

bool QmlGeographicTransformationStep::missingProjectionEngineFiles() const
{
    return m_step->isMissingProjectionEngineFiles();
}

bool QmlGeographicTransformationStep::equals(QmlGeographicTransformationStep *other) const
{
    // Compares core steps, so separate wrappers can be equal. For a null argument the core's
    // comparison receives a null pointer and decides the result.
    return *m_step == (other ? other->m_step : nullptr);
}

namespace {
using TransformationStepImplList = QList<std::shared_ptr<QGVImpl::GeographicTransformationStepImpl>>;

TransformationStepImplList *transformationStepImpls(QQmlListProperty<QmlGeographicTransformationStep> *list)
{
    // The data pointer carries no type, so the cast cannot detect a wrong one: whoever creates the
    // property must point it at this exact list type and keep that list alive while the property
    // is used.
    return list ? static_cast<TransformationStepImplList *>(list->data) : nullptr;
}
} // namespace

int QmlGeographicTransformationStep::listCount(QQmlListProperty<QmlGeographicTransformationStep> *list)
{
    const TransformationStepImplList *impls = transformationStepImpls(list);
    return impls ? impls->size() : 0;
}

QmlGeographicTransformationStep *QmlGeographicTransformationStep::listAt(
    QQmlListProperty<QmlGeographicTransformationStep> *list, int index)
{
    const TransformationStepImplList *impls = transformationStepImpls(list);
    // With three steps, index 3 is turned away before at() is reached, which must not be called
    // out of range.
    if (!impls || index < 0 || index >= impls->size() || !impls->at(index))
        return nullptr;
    return javaScriptOwned<QmlGeographicTransformationStep>(impls->at(index));
}

void QmlGeographicTransformationStep::listAppend(
    QQmlListProperty<QmlGeographicTransformationStep> *list, QmlGeographicTransformationStep *object)
{
    TransformationStepImplList *impls = transformationStepImpls(list);
    // The list shares the core step with the wrapper rather than copying it, so a change made
    // through either is seen by both.
    if (impls && object)
        impls->append(object->m_step);
}

void QmlGeographicTransformationStep::listClear(QQmlListProperty<QmlGeographicTransformationStep> *list)
{
    // Drops the list's own shares; a core step that a wrapper still holds lives on.
    if (TransformationStepImplList *impls = transformationStepImpls(list))
        impls->clear();
}
