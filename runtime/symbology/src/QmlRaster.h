#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class ObjectImpl;
class RasterImpl;
} // namespace QGVImpl

class QmlError;
class QmlRasterFunction;

// A raster read from a file ("Raster"), optionally through a raster function, and the base of the raster
// kinds. One wrapper per core raster. The path is fixed once the raster loads or is loading.
class QmlRaster : public QmlObject, public QmlLoadable, public CreateModeOneToOne
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QmlRasterFunction *rasterFunction READ rasterFunction WRITE setRasterFunction NOTIFY
            rasterFunctionChanged)
    Q_PROPERTY(QmlEnums::RasterType rasterType READ rasterType CONSTANT REVISION 1)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlRaster(QObject *parent = nullptr);
    QmlRaster(const std::shared_ptr<QGVImpl::RasterImpl> &impl, QObject *parent);
    ~QmlRaster() override;

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    virtual const QGVImpl::RasterImpl *rtRasterImpl() const { return m_impl.get(); }
    virtual QGVImpl::RasterImpl *rtRasterImpl() { return m_impl.get(); }
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    QmlEnums::LoadStatus loadStatus() const override;
    void emitLoadablePropertiesChanged() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    std::shared_ptr<QGVImpl::RasterImpl> rtRasterImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::RasterImpl> rtRasterImplSP() { return m_impl; }

    QUrl path() const;
    void setPath(const QUrl &url);
    QmlRasterFunction *rasterFunction() const;
    // Null keeps the current function. The raster follows the function when it replaces its core object.
    void setRasterFunction(QmlRasterFunction *function);
    QmlEnums::RasterType rasterType() const;
    QmlError *loadError() const;

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void pathChanged();
    void rasterFunctionChanged();
    // Part of the QML surface; nothing emits it.
    void rasterChanged();
    void loadErrorChanged();
    void loadStatusChanged();

protected:
    void connectSignals();
    // For kinds whose operations make a new core object: this wrapper takes it, follows its signals and
    // emits objectChanged.
    void replaceRasterImpl(const std::shared_ptr<QGVImpl::RasterImpl> &impl);

private:
    std::shared_ptr<QGVImpl::RasterImpl> m_impl;
    QMetaObject::Connection m_functionWatch;
    QList<QMetaObject::Connection> m_loadConnections;
};
