#pragma once

#include "CreateModeOneToOne.h"
#include "QmlObject.h"

#include <QJsonValue>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class ObjectImpl;
class RasterFunctionArgumentsImpl;
class RasterFunctionImpl;
} // namespace QGVImpl

class QmlRaster;

// The inputs of a raster function ("RasterFunctionArguments"). Made by QML (from 100.2) it has no core
// object: empty names, and setting does nothing.
class QmlRasterFunctionArguments : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QStringList rasterNames READ rasterNames CONSTANT)
    Q_PROPERTY(QStringList argumentNames READ argumentNames CONSTANT)

public:
    explicit QmlRasterFunctionArguments(QObject *parent = nullptr);
    QmlRasterFunctionArguments(
        const std::shared_ptr<QGVImpl::RasterFunctionArgumentsImpl> &impl, QObject *parent);
    ~QmlRasterFunctionArguments() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::RasterFunctionArgumentsImpl> rtRasterFunctionArgumentsImplSP() const
    {
        return m_impl;
    }

    QStringList rasterNames() const;
    QStringList argumentNames() const;
    Q_INVOKABLE void setRaster(const QString &rasterName, QmlRaster *raster);
    Q_INVOKABLE void setArgument(const QString &name, const QString &value);

signals:
    void rasterChanged();

private:
    std::shared_ptr<QGVImpl::RasterFunctionArgumentsImpl> m_impl;
};

// A raster function ("RasterFunction") from a template file (path, at any time) or inline JSON (only in
// its QML declaration). Each new template gives a new core function and objectChanged; a template that gives
// no function keeps the current one and sets an error.
class QmlRasterFunction : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QmlRasterFunctionArguments *arguments READ arguments CONSTANT)
    // Reads as null; written only while QML creates the function.
    Q_PROPERTY(QJsonValue json READ json WRITE setJson)

public:
    explicit QmlRasterFunction(QObject *parent = nullptr);
    QmlRasterFunction(const std::shared_ptr<QGVImpl::RasterFunctionImpl> &impl, QObject *parent);
    ~QmlRasterFunction() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::RasterFunctionImpl *rtRasterFunctionImpl() const { return m_impl.get(); }
    QGVImpl::RasterFunctionImpl *rtRasterFunctionImpl() { return m_impl.get(); }
    std::shared_ptr<QGVImpl::RasterFunctionImpl> rtRasterFunctionImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::RasterFunctionImpl> rtRasterFunctionImplSP() { return m_impl; }

    QUrl path() const;
    void setPath(const QUrl &url);
    QmlRasterFunctionArguments *arguments() const;
    QJsonValue json() const { return QJsonValue(); }
    void setJson(const QJsonValue &json);

signals:
    void pathChanged();

private:
    void adopt(const std::shared_ptr<QGVImpl::RasterFunctionImpl> &impl);

    std::shared_ptr<QGVImpl::RasterFunctionImpl> m_impl;
};
