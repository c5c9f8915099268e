#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class BaseStretchRendererImpl;
class ObjectImpl;
class RasterRendererImpl;
class StretchRendererImpl;
} // namespace QGVImpl

class QmlColorRamp;
class QmlStretchParameters;

// Base of the raster renderer kinds ("RasterRenderer", not creatable). Not one-to-one: every hand-out is
// a new wrapper over the shared core renderer.
class QmlRasterRenderer : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::RasterRendererType rendererType READ rendererType CONSTANT)

public:
    QmlRasterRenderer(const std::shared_ptr<QGVImpl::RasterRendererImpl> &impl, QObject *parent);
    ~QmlRasterRenderer() override;

    virtual const QGVImpl::RasterRendererImpl *rtRasterRendererImpl() const { return m_impl.get(); }
    virtual QGVImpl::RasterRendererImpl *rtRasterRendererImpl() { return m_impl.get(); }
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::RasterRendererImpl> rtRasterRendererImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::RasterRendererImpl> rtRasterRendererImplSP() { return m_impl; }

    QmlEnums::RasterRendererType rendererType() const;

private:
    std::shared_ptr<QGVImpl::RasterRendererImpl> m_impl;
};

// The renderers that stretch bands ("BaseStretchRenderer", not creatable): stretch parameters, gammas and
// whether statistics may be estimated. Stretch parameters declared inside one become its own.
class QmlBaseStretchRenderer : public QmlRasterRenderer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QList<double> gammas READ gammas WRITE setGammas NOTIFY gammasChanged)
    Q_PROPERTY(bool estimateStatistics READ estimateStatistics WRITE setEstimateStatistics NOTIFY
            estimateStatisticsChanged)
    // A new wrapper of the parameters' kind on every read; null for none.
    Q_PROPERTY(QmlStretchParameters *stretchParameters READ stretchParameters WRITE setStretchParameters
            NOTIFY stretchParametersChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    QmlBaseStretchRenderer(const std::shared_ptr<QGVImpl::BaseStretchRendererImpl> &impl, QObject *parent);
    ~QmlBaseStretchRenderer() override;

    QGVImpl::BaseStretchRendererImpl *rtBaseStretchRendererImpl() const;
    std::shared_ptr<QGVImpl::BaseStretchRendererImpl> rtBaseStretchRendererImplSP() const;

    QList<double> gammas() const;
    void setGammas(const QList<double> &gammas);
    bool estimateStatistics() const;
    void setEstimateStatistics(bool estimate);
    QmlStretchParameters *stretchParameters() const;
    void setStretchParameters(QmlStretchParameters *parameters);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void gammasChanged();
    void estimateStatisticsChanged();
    void stretchParametersChanged();
};

// A stretch renderer ("StretchRenderer") with an optional colour ramp; a ramp declared inside it becomes
// its own. It does not follow a ramp that is resized later.
class QmlStretchRenderer : public QmlBaseStretchRenderer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // The ramp's registered wrapper, so a ramp set from QML reads back as that object; null for none.
    Q_PROPERTY(QmlColorRamp *colorRamp READ colorRamp WRITE setColorRamp NOTIFY colorRampChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlStretchRenderer(QObject *parent = nullptr);
    QmlStretchRenderer(const std::shared_ptr<QGVImpl::StretchRendererImpl> &impl, QObject *parent);
    ~QmlStretchRenderer() override;

    QGVImpl::StretchRendererImpl *rtStretchRendererImpl() const;

    QmlColorRamp *colorRamp() const;
    void setColorRamp(QmlColorRamp *ramp);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void colorRampChanged();
};

// A new wrapper of the renderer's kind at every call, owned by the script engine. Kinds whose wrappers
// other parts of the module build answer null until they exist, and so does a plain raster renderer.
class QmlRasterRendererFactory
{
public:
    QmlRasterRendererFactory() = delete;
    static QmlRasterRenderer *create(const std::shared_ptr<QGVImpl::RasterRendererImpl> &renderer);
};
