/*
 * Declares the QML face of a scene's ground, which joins three roles: a property wrapper over a
 * shared SurfaceImpl, a loadable resource and an owner of cancellable tasks. Most values are kept
 * in the core object; the wrapper itself holds only the lazily made source model and the state of
 * the height query. That state is a status, a result and the id of the latest query, and the three
 * have to be changed together.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QUuid>

#include <limits>
#include <memory>

namespace QGVImpl {
class SurfaceImpl;
} // namespace QGVImpl

class QmlBackgroundGrid;
class QmlElevationSourceListModel;
class QmlError;
class QmlPoint;

// The ground of a scene ("Surface"): elevation sources, exaggeration, background grid and a height query.
// Declared sources join the list at once, in declaration order. One query runs at a time; a completion of
// an earlier, cancelled query is ignored while a newer one runs, and otherwise still stores its height.
class QmlSurface : public QmlObject, public QmlLoadable, public QmlCancelable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(float elevationExaggeration READ elevationExaggeration WRITE setElevationExaggeration NOTIFY
            elevationExaggerationChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QmlElevationSourceListModel *elevationSources READ elevationSources CONSTANT)
    Q_PROPERTY(QmlBackgroundGrid *backgroundGrid READ backgroundGrid WRITE setBackgroundGrid NOTIFY
            backgroundGridChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TaskStatus locationToElevationStatus READ locationToElevationStatus NOTIFY
            locationToElevationStatusChanged)
    // NaN until the first query completes.
    Q_PROPERTY(double locationToElevationResult READ locationToElevationResult NOTIFY
            locationToElevationStatusChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)
    Q_CLASSINFO("DefaultProperty", "objects")

public:
    Q_INVOKABLE explicit QmlSurface(QObject *parent = nullptr);
    // Wraps an existing core surface and shares its ownership; null gives a new surface.
    QmlSurface(const std::shared_ptr<QGVImpl::SurfaceImpl> &impl, QObject *parent);
    ~QmlSurface() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    // Deliberately empty is enough here: load status and load error each have their own signal,
    // which the constructor wires up.
    void emitLoadablePropertiesChanged() override { }
    // Gives code that holds only an interface base the QObject behind it.
    QObject *qobject() override { return this; }
    QmlEnums::LoadStatus loadStatus() const override;

    QGVImpl::SurfaceImpl *rtSurfaceImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SurfaceImpl> rtSurfaceImplSP() const { return m_impl; }

    float elevationExaggeration() const;
    void setElevationExaggeration(float exaggeration);
    bool enabled() const;
    void setEnabled(bool enabled);
    QString name() const;
    void setName(const QString &name);
    QmlElevationSourceListModel *elevationSources();
    QmlBackgroundGrid *backgroundGrid() const;
    void setBackgroundGrid(QmlBackgroundGrid *grid);
    QmlEnums::TaskStatus locationToElevationStatus() const { return m_locationToElevationStatus; }
    double locationToElevationResult() const { return m_locationToElevationResult; }
    QmlError *loadError() const;

    Q_INVOKABLE QString locationToElevation(QmlPoint *location);

    QQmlListProperty<QObject> objects();

signals:
    void elevationExaggerationChanged();
    void enabledChanged();
    void nameChanged();
    // Notifies both the status and the result property, so the result must be stored before it is
    // emitted.
    void locationToElevationStatusChanged();
    Q_REVISION(1) void backgroundGridChanged();
    void loadErrorChanged();
    void loadStatusChanged();

private:
    // Hides the base function of the same name and calls it at the end, so generic child handling
    // still takes place.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

    // Never null after construction.
    std::shared_ptr<QGVImpl::SurfaceImpl> m_impl;
    // Null until elevationSources() is first called; then owned through the QObject parent.
    QmlElevationSourceListModel *m_elevationSources = nullptr;
    // Also written through the pointer handed to trackTask, so this member must stay at a fixed
    // address while a task is tracked.
    QmlEnums::TaskStatus m_locationToElevationStatus = QmlEnums::TaskStatus::TaskStatusReady;
    double m_locationToElevationResult = std::numeric_limits<double>::quiet_NaN();
    // Say query A is cancelled and B starts: this holds B, so A's late completion fails the
    // comparison and is dropped while B is in progress.
    QUuid m_runningQuery;
};
