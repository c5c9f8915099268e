#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>

namespace QGVImpl {
class DatumTransformationImpl;
} // namespace QGVImpl

class QmlSpatialReference;

// A datum transformation ("DatumTransformation", uncreatable). The spatial references and the inverse are
// new objects on every read, though declared constant.
class QmlDatumTransformation : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QmlSpatialReference *inputSpatialReference READ inputSpatialReference CONSTANT)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference CONSTANT)
    Q_PROPERTY(QmlDatumTransformation *inverse READ inverse CONSTANT)
    Q_PROPERTY(bool missingProjectionEngineFiles READ missingProjectionEngineFiles CONSTANT)
    Q_PROPERTY(
        QmlEnums::DatumTransformationType datumTransformationType READ datumTransformationType CONSTANT)

public:
    QmlDatumTransformation(
        const std::shared_ptr<QGVImpl::DatumTransformationImpl> &transformation, QObject *parent);
    ~QmlDatumTransformation() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString name() const;
    QmlSpatialReference *inputSpatialReference() const;
    QmlSpatialReference *outputSpatialReference() const;
    QmlDatumTransformation *inverse() const;
    bool missingProjectionEngineFiles() const;
    QmlEnums::DatumTransformationType datumTransformationType() const;

    Q_INVOKABLE bool equals(QmlDatumTransformation *transformation) const;

    QGVImpl::DatumTransformationImpl *rtDatumTransformationImpl() { return m_transformation.get(); }
    const QGVImpl::DatumTransformationImpl *rtDatumTransformationImpl() const
    {
        return m_transformation.get();
    }
    std::shared_ptr<QGVImpl::DatumTransformationImpl> rtDatumTransformationImplSP() const
    {
        return m_transformation;
    }

    // List functions for a list property whose data is a QList<std::shared_ptr<DatumTransformationImpl>>:
    // at gives the factory's new wrapper (null outside the list or for an empty element); append takes the
    // wrapper's core transformation (nothing for null).
    static int listCount(QQmlListProperty<QmlDatumTransformation> *list);
    static QmlDatumTransformation *listAt(QQmlListProperty<QmlDatumTransformation> *list, int index);
    static void listAppend(QQmlListProperty<QmlDatumTransformation> *list, QmlDatumTransformation *object);
    static void listClear(QQmlListProperty<QmlDatumTransformation> *list);

private:
    std::shared_ptr<QGVImpl::DatumTransformationImpl> m_transformation;
};
