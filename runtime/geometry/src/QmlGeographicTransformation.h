#pragma once

#include "QmlDatumTransformation.h"

#include <QQmlListProperty>

namespace QGVImpl {
class GeographicTransformationImpl;
class GeographicTransformationStepImpl;
} // namespace QGVImpl

class QmlGeographicTransformationStep;

// A transformation made of steps ("GeographicTransformation"). Steps declared inside it are handed to the
// core at completion, after any the core transformation had; steps reads them once and never changes.
class QmlGeographicTransformation : public QmlDatumTransformation
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QQmlListProperty<QmlGeographicTransformationStep> steps READ steps NOTIFY stepsChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlGeographicTransformation(QObject *parent = nullptr);
    QmlGeographicTransformation(
        const std::shared_ptr<QGVImpl::GeographicTransformationImpl> &transformation, QObject *parent);
    ~QmlGeographicTransformation() override;

    void componentComplete() override;

    QQmlListProperty<QmlGeographicTransformationStep> steps();
    QQmlListProperty<QObject> objects();

    std::shared_ptr<QGVImpl::GeographicTransformationImpl> rtGeographicTransformationImplSP() const;

signals:
    void stepsChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);
    static int stepCount(QQmlListProperty<QmlGeographicTransformationStep> *list);
    static QmlGeographicTransformationStep *stepAt(
        QQmlListProperty<QmlGeographicTransformationStep> *list, int index);
    void fillStepCache();

    QList<std::shared_ptr<QGVImpl::GeographicTransformationStepImpl>> m_stepCache;
    QList<QPointer<QmlGeographicTransformationStep>> m_declaredSteps;
};
