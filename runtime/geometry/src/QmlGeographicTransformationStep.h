#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>

namespace QGVImpl {
class GeographicTransformationStepImpl;
} // namespace QGVImpl

// One step of a geographic transformation ("GeographicTransformationStep"): set while QML creates it,
// read-only afterwards (a later write sets error and keeps the value).
class QmlGeographicTransformationStep : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(int wkid READ wkid WRITE setWkid NOTIFY wkidChanged)
    Q_PROPERTY(QString wkText READ wkText WRITE setWkText NOTIFY wkTextChanged)
    Q_PROPERTY(bool inverse READ inverse WRITE setInverse NOTIFY inverseChanged)
    // A new object on every read.
    Q_PROPERTY(QmlGeographicTransformationStep *inverseTransformation READ inverseTransformation CONSTANT)
    Q_PROPERTY(QStringList projectionEngineFilenames READ projectionEngineFilenames CONSTANT)
    Q_PROPERTY(bool missingProjectionEngineFiles READ missingProjectionEngineFiles CONSTANT)

public:
    Q_INVOKABLE explicit QmlGeographicTransformationStep(QObject *parent = nullptr);
    QmlGeographicTransformationStep(
        const std::shared_ptr<QGVImpl::GeographicTransformationStepImpl> &step, QObject *parent);
    ~QmlGeographicTransformationStep() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    int wkid() const;
    void setWkid(int wkid);
    QString wkText() const;
    void setWkText(const QString &wkText);
    bool inverse() const;
    void setInverse(bool inverse);
    QmlGeographicTransformationStep *inverseTransformation() const;
    QStringList projectionEngineFilenames() const;
    bool missingProjectionEngineFiles() const;

    Q_INVOKABLE bool equals(QmlGeographicTransformationStep *other) const;

    std::shared_ptr<QGVImpl::GeographicTransformationStepImpl> rtGeographicTransformationStepImplSP() const
    {
        return m_step;
    }

    // List functions for a list property whose data is a
    // QList<std::shared_ptr<GeographicTransformationStepImpl>>: at gives a new step wrapper without parent,
    // owned by JavaScript (null outside the list or for an empty element); append takes the wrapper's core
    // step (nothing for null).
    static int listCount(QQmlListProperty<QmlGeographicTransformationStep> *list);
    static QmlGeographicTransformationStep *listAt(
        QQmlListProperty<QmlGeographicTransformationStep> *list, int index);
    static void listAppend(
        QQmlListProperty<QmlGeographicTransformationStep> *list, QmlGeographicTransformationStep *object);
    static void listClear(QQmlListProperty<QmlGeographicTransformationStep> *list);

signals:
    void wkidChanged();
    void wkTextChanged();
    void inverseChanged();

private:
    std::shared_ptr<QGVImpl::GeographicTransformationStepImpl> m_step;
};
