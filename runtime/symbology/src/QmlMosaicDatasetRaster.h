/*
 * Declares the QML face of a mosaic dataset raster and of the parameters that describe what to add
 * to it. A caller fills a parameter object, passes it to addRasters() and follows addRastersStatus
 * until the run ends. The parameter classes form a small hierarchy over one shared core object,
 * whose concrete kind is settled at construction. The raster class keeps only the state of the
 * running operation; its data lives in the core raster held by the base class.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlRaster.h"

#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace QGVImpl {
class AddRastersParametersImpl;
class MosaicDatasetRasterImpl;
} // namespace QGVImpl

class QmlGeodatabase;
class QmlSpatialReference;

// Which rasters addRasters takes ("AddRastersParameters", from 100.1).
class QmlAddRastersParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(
        QmlEnums::AddRastersParametersType addRastersParametersType READ addRastersParametersType CONSTANT)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(QUrl inputDirectory READ inputDirectory WRITE setInputDirectory NOTIFY inputDirectoryChanged)
    Q_PROPERTY(QString inputFile READ inputFile WRITE setInputFile NOTIFY inputFileChanged)
    Q_PROPERTY(double maxPixelSizeFactor READ maxPixelSizeFactor WRITE setMaxPixelSizeFactor NOTIFY
            maxPixelSizeFactorChanged)
    Q_PROPERTY(double minPixelSizeFactor READ minPixelSizeFactor WRITE setMinPixelSizeFactor NOTIFY
            minPixelSizeFactorChanged)
    Q_PROPERTY(QString rasterFunctionTemplateFile READ rasterFunctionTemplateFile WRITE
            setRasterFunctionTemplateFile NOTIFY rasterFunctionTemplateFileChanged)

public:
    explicit QmlAddRastersParameters(QObject *parent = nullptr);
    // Also the way for a subclass to supply its own kind of core object, as the frame-camera class
    // does.
    QmlAddRastersParameters(const std::shared_ptr<QGVImpl::AddRastersParametersImpl> &impl, QObject *parent);
    ~QmlAddRastersParameters() override;

    // Non-owning, and valid as long as this wrapper lives. An override must return the same kind
    // of object that the constructor was given, because the frame-camera accessors downcast the
    // result.
    virtual const QGVImpl::AddRastersParametersImpl *rtAddRastersParametersImpl() const
    {
        return m_impl.get();
    }
    virtual QGVImpl::AddRastersParametersImpl *rtAddRastersParametersImpl() { return m_impl.get(); }
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    // Gives out shared ownership, so whoever receives it can keep the parameters alive after the
    // QML object is gone. It is the same object and not a snapshot: a later setter call changes
    // what the holder sees.
    std::shared_ptr<QGVImpl::AddRastersParametersImpl> rtAddRastersParametersImplSP() const { return m_impl; }

    QmlEnums::AddRastersParametersType addRastersParametersType() const;
    QString filter() const;
    void setFilter(const QString &filter);
    QUrl inputDirectory() const;
    void setInputDirectory(const QUrl &directory);
    QString inputFile() const;
    void setInputFile(const QString &file);
    double maxPixelSizeFactor() const;
    void setMaxPixelSizeFactor(double factor);
    double minPixelSizeFactor() const;
    void setMinPixelSizeFactor(double factor);
    QString rasterFunctionTemplateFile() const;
    void setRasterFunctionTemplateFile(const QString &file);

signals:
    // The setters emit these only when the stored value was replaced, not when an equal one was
    // assigned.
    void filterChanged();
    void inputDirectoryChanged();
    void inputFileChanged();
    void maxPixelSizeFactorChanged();
    void minPixelSizeFactorChanged();
    void rasterFunctionTemplateFileChanged();

private:
    // Set at construction and not replaced afterwards. In a frame-camera object it points to the
    // derived core type, on which the casts in the source file rely.
    std::shared_ptr<QGVImpl::AddRastersParametersImpl> m_impl;
};

// Frame-camera imagery ("FrameCameraAddRastersParameters", from 100.1); this core refuses to add it.
class QmlFrameCameraAddRastersParameters : public QmlAddRastersParameters
{
    Q_OBJECT

    Q_PROPERTY(QString camerasFile READ camerasFile WRITE setCamerasFile NOTIFY camerasFileChanged)
    Q_PROPERTY(QString framesFile READ framesFile WRITE setFramesFile NOTIFY framesFileChanged)
    Q_PROPERTY(
        bool shareRasterInfo READ shareRasterInfo WRITE setShareRasterInfo NOTIFY shareRasterInfoChanged)

public:
    // There is deliberately no constructor that takes a core object here: adding one means keeping
    // it to the frame-camera kind.
    explicit QmlFrameCameraAddRastersParameters(QObject *parent = nullptr);
    ~QmlFrameCameraAddRastersParameters() override;

    QString camerasFile() const;
    void setCamerasFile(const QString &file);
    QString framesFile() const;
    void setFramesFile(const QString &file);
    bool shareRasterInfo() const;
    void setShareRasterInfo(bool share);

signals:
    void camerasFileChanged();
    void framesFileChanged();
    void shareRasterInfoChanged();
};

// A mosaic dataset in an SQLite file ("MosaicDatasetRaster"). The table name and the create operations are
// fixed once it loads or is loading; one addRasters runs at a time.
class QmlMosaicDatasetRaster : public QmlRaster, public QmlCancelable
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QString tableName READ tableName WRITE setTableName NOTIFY tableNameChanged)
    Q_PROPERTY(
        QmlEnums::TaskStatus addRastersStatus READ addRastersStatus NOTIFY addRastersStatusChanged REVISION 1)

public:
    // Starts with a fresh core raster, so the table name can be set, or a create operation called,
    // before loading.
    explicit QmlMosaicDatasetRaster(QObject *parent = nullptr);
    QmlMosaicDatasetRaster(const std::shared_ptr<QGVImpl::MosaicDatasetRasterImpl> &impl, QObject *parent);
    ~QmlMosaicDatasetRaster() override;

    // May be null, and callers test for it. The cast is static, so the result says nothing about
    // the actual kind of raster.
    QGVImpl::MosaicDatasetRasterImpl *rtMosaicDatasetRasterImpl() const;
    std::shared_ptr<QGVImpl::MosaicDatasetRasterImpl> rtMosaicDatasetRasterImplSP() const;

    QString tableName() const;
    void setTableName(const QString &tableName);
    // Starts at Ready and stays at the last outcome, Completed or Errored, until the next
    // addRasters() call.
    QmlEnums::TaskStatus addRastersStatus() const { return m_addRastersStatus; }

    // Returns at once with a task id; the outcome arrives later through addRastersStatus, with the
    // error set first on failure.
    Q_INVOKABLE QString addRasters(QmlAddRastersParameters *parameters);
    // Both create operations return nothing: on success this same object now wraps the new
    // dataset, on failure it keeps the old one and sets the error.
    Q_INVOKABLE void createWithPath(
        const QUrl &path, const QString &name, QmlSpatialReference *spatialReference);
    Q_INVOKABLE void createWithGeodatabase(
        QmlGeodatabase *geodatabase, const QString &tableName, QmlSpatialReference *spatialReference);
    Q_INVOKABLE void remove(QmlGeodatabase *geodatabase, const QString &tableName);
    Q_INVOKABLE QStringList tableNames(const QUrl &path);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    // Lets code that holds only the QmlCancelable side reach the QObject.
    QObject *qobject() override { return this; }

signals:
    void tableNameChanged();
    // The revision matches the one on the addRastersStatus property, so QML sees both or neither,
    // depending on the version it imports.
    Q_REVISION(1) void addRastersStatusChanged();

private:
    void connectMosaicSignals();
    void takeCreated(const std::shared_ptr<QGVImpl::MosaicDatasetRasterImpl> &created, const QString &reason);

    // Handle of the connection to the current core raster, kept so that it can be cut when that
    // raster is replaced.
    QMetaObject::Connection m_completionWatch;
    // trackTask receives the address of this member, so it has to live as long as the wrapper and
    // cannot become a local or a computed value.
    QmlEnums::TaskStatus m_addRastersStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // The task the running addRasters started: only its completion ends the operation.
    QUuid m_runningTask;
};
