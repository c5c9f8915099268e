/*
 * Declares the QML faces of a colormap and of the colormap, hillshade, blend and RGB renderers.
 * The renderer classes keep no copy of their settings: property reads and writes go to the shared
 * core renderer held by the base class, reached through a cast accessor in each class. What they
 * do keep is a connection to the colormap or raster last assigned, so that a replaced core object
 * reaches the renderer without a new assignment. The colormap differs in that it builds a new core
 * object from its colours and remembers the list itself.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"
#include "QmlRasterRenderer.h"

#include <QList>
#include <QQmlListProperty>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
// Declarations are enough here, since this header uses these types only through pointers and
// shared pointers. The source file includes the full types, which its casts and calls need.
class BlendRendererImpl;
class ColormapImpl;
class ColormapRendererImpl;
class HillshadeRendererImpl;
class ObjectImpl;
class RGBRendererImpl;
} // namespace QGVImpl

class QmlColorRamp;
class QmlRaster;

// A list of colours indexed by cell value ("Colormap"). Each non-empty `colors` makes a new core colormap
// (colorsChanged, then objectChanged); `colors` is the wrapper's own copy of the list last given.
class QmlColormap : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)

public:
    // Asks for a core colormap of an empty list straight away, so the wrapper does not wait for
    // `colors` before it has something to hand to a renderer.
    explicit QmlColormap(QObject *parent = nullptr);
    // Shares the given core colormap and registers this wrapper with it. The colours are not read
    // out of it, so `colors` starts empty.
    QmlColormap(const std::shared_ptr<QGVImpl::ColormapImpl> &impl, QObject *parent);
    ~QmlColormap() override;

    // The raw pointers do not keep the colormap alive. A call to setColors may release the object
    // behind them, so they should not be stored across it.
    const QGVImpl::ColormapImpl *rtColormapImpl() const { return m_impl.get(); }
    QGVImpl::ColormapImpl *rtColormapImpl() { return m_impl.get(); }
    // A caller that keeps this pointer stays with the old colormap after setColors and has to ask
    // again on objectChanged.
    std::shared_ptr<QGVImpl::ColormapImpl> rtColormapImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QVariantList colors() const { return m_colors; }
    // Entries may be colours or texts that convert to one; an entry that does not convert becomes
    // an invalid colour at the same index. An empty list changes nothing.
    void setColors(const QVariantList &colors);

signals:
    void colorsChanged();

private:
    // Sets the core object and links it back to this wrapper; it emits nothing, so the caller
    // signals afterwards.
    void adopt(const std::shared_ptr<QGVImpl::ColormapImpl> &impl);

    std::shared_ptr<QGVImpl::ColormapImpl> m_impl;
    // Filled by setColors alone, in the form QML gave it, and not derived from m_impl.
    QVariantList m_colors;
};

// Draws band 1 through a colormap ("ColormapRenderer"); follows the colormap when it replaces its core
// object.
class QmlColormapRenderer : public QmlRasterRenderer
{
    Q_OBJECT

    Q_PROPERTY(QmlColormap *colormap READ colormap WRITE setColormap NOTIFY colormapChanged)

public:
    // Creates a core renderer of its own, while the other constructor shares an existing one, so
    // that changes made through one wrapper show in others over the same object.
    explicit QmlColormapRenderer(QObject *parent = nullptr);
    QmlColormapRenderer(const std::shared_ptr<QGVImpl::ColormapRendererImpl> &impl, QObject *parent);
    ~QmlColormapRenderer() override;

    // Null if the core renderer is missing or not a colormap renderer.
    QGVImpl::ColormapRendererImpl *rtColormapRendererImpl() const;

    QmlColormap *colormap() const;
    // Null clears the colormap and stops following the old one. Each call signals, even with the
    // colormap already set.
    void setColormap(QmlColormap *colormap);

signals:
    // Comes from setColormap only. When the colormap replaces its core object, the renderer is
    // updated without this signal.
    void colormapChanged();

private:
    // The connection to the colormap last set, kept so that the next assignment can end it.
    QMetaObject::Connection m_colormapWatch;
};

// Shaded relief ("HillshadeRenderer"). Plain setters: emit only on a change (NaN always changes).
class QmlHillshadeRenderer : public QmlRasterRenderer
{
    Q_OBJECT

    Q_PROPERTY(double altitude READ altitude WRITE setAltitude NOTIFY altitudeChanged)
    Q_PROPERTY(double azimuth READ azimuth WRITE setAzimuth NOTIFY azimuthChanged)
    Q_PROPERTY(int outputBitDepth READ outputBitDepth WRITE setOutputBitDepth NOTIFY outputBitDepthChanged)
    Q_PROPERTY(
        double pixelSizeFactor READ pixelSizeFactor WRITE setPixelSizeFactor NOTIFY pixelSizeFactorChanged)
    Q_PROPERTY(double pixelSizePower READ pixelSizePower WRITE setPixelSizePower NOTIFY pixelSizePowerChanged)
    Q_PROPERTY(QmlEnums::SlopeType slopeType READ slopeType WRITE setSlopeType NOTIFY slopeTypeChanged)
    Q_PROPERTY(double zFactor READ zFactor WRITE setZFactor NOTIFY zFactorChanged)

public:
    explicit QmlHillshadeRenderer(QObject *parent = nullptr);
    QmlHillshadeRenderer(const std::shared_ptr<QGVImpl::HillshadeRendererImpl> &impl, QObject *parent);
    ~QmlHillshadeRenderer() override;

    // This also works for a blend renderer, whose core object is a hillshade renderer too.
    QGVImpl::HillshadeRendererImpl *rtHillshadeRendererImpl() const;
    std::shared_ptr<QGVImpl::HillshadeRendererImpl> rtHillshadeRendererImplSP() const;

    // NaN when there is no core renderer, as for the other double properties of this class.
    double altitude() const;
    void setAltitude(double value);
    double azimuth() const;
    void setAzimuth(double value);
    // Zero when there is no core renderer.
    int outputBitDepth() const;
    void setOutputBitDepth(int value);
    double pixelSizeFactor() const;
    void setPixelSizeFactor(double value);
    double pixelSizePower() const;
    void setPixelSizePower(double value);
    // The "none" slope type when there is no core renderer, so that answer alone does not show
    // that one exists.
    QmlEnums::SlopeType slopeType() const;
    void setSlopeType(QmlEnums::SlopeType value);
    double zFactor() const;
    void setZFactor(double value);

signals:
    void altitudeChanged();
    void azimuthChanged();
    void outputBitDepthChanged();
    void pixelSizeFactorChanged();
    void pixelSizePowerChanged();
    void slopeTypeChanged();
    void zFactorChanged();
};

// A raster blended with the hillshade of an elevation raster ("BlendRenderer"). A raster declared inside
// becomes the elevation raster, a colour ramp the ramp.
class QmlBlendRenderer : public QmlHillshadeRenderer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlRaster *elevationRaster READ elevationRaster WRITE setElevationRaster NOTIFY
            elevationRasterChanged)
    Q_PROPERTY(QList<double> gammas READ gammas WRITE setGammas NOTIFY gammasChanged)
    Q_PROPERTY(QList<double> outputMinValues READ outputMinValues WRITE setOutputMinValues NOTIFY
            outputMinValuesChanged)
    Q_PROPERTY(QList<double> outputMaxValues READ outputMaxValues WRITE setOutputMaxValues NOTIFY
            outputMaxValuesChanged)
    Q_PROPERTY(QList<double> sourceMinValues READ sourceMinValues WRITE setSourceMinValues NOTIFY
            sourceMinValuesChanged)
    Q_PROPERTY(QList<double> sourceMaxValues READ sourceMaxValues WRITE setSourceMaxValues NOTIFY
            sourceMaxValuesChanged)
    Q_PROPERTY(QList<double> noDataValues READ noDataValues WRITE setNoDataValues NOTIFY noDataValuesChanged)
    Q_PROPERTY(QmlColorRamp *colorRamp READ colorRamp WRITE setColorRamp NOTIFY colorRampChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlBlendRenderer(QObject *parent = nullptr);
    QmlBlendRenderer(const std::shared_ptr<QGVImpl::BlendRendererImpl> &impl, QObject *parent);
    ~QmlBlendRenderer() override;

    // Narrower than the inherited hillshade accessor: it gives the same object, but typed for the
    // raster, list and ramp properties added here.
    QGVImpl::BlendRendererImpl *rtBlendRendererImpl() const;

    QmlRaster *elevationRaster() const;
    // Null changes nothing; the renderer follows the raster when it replaces its core object.
    void setElevationRaster(QmlRaster *raster);
    // The list getters answer an empty list without a core renderer, and their setters signal only
    // when the values differ.
    QList<double> gammas() const;
    void setGammas(const QList<double> &values);
    QList<double> outputMinValues() const;
    void setOutputMinValues(const QList<double> &values);
    QList<double> outputMaxValues() const;
    void setOutputMaxValues(const QList<double> &values);
    QList<double> sourceMinValues() const;
    void setSourceMinValues(const QList<double> &values);
    QList<double> sourceMaxValues() const;
    void setSourceMaxValues(const QList<double> &values);
    QList<double> noDataValues() const;
    void setNoDataValues(const QList<double> &values);
    QmlColorRamp *colorRamp() const;
    // Null removes the ramp. The renderer takes the ramp's present core object and makes no
    // connection to the ramp.
    void setColorRamp(QmlColorRamp *ramp);

    QQmlListProperty<QObject> objects();
    // Static because the list property takes a plain function pointer; the renderer is recovered
    // from the list's object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    // Emitted on each non-null assignment and again when the assigned raster replaces its core
    // object.
    void elevationRasterChanged();
    void gammasChanged();
    void outputMinValuesChanged();
    void outputMaxValuesChanged();
    void sourceMinValuesChanged();
    void sourceMaxValuesChanged();
    void noDataValuesChanged();
    void colorRampChanged();

private:
    // The connection to the raster last assigned; it is replaced, not added to, so earlier rasters
    // no longer affect this renderer.
    QMetaObject::Connection m_elevationWatch;
};

// Three bands as red, green and blue ("RGBRenderer"), with optional pansharpening. A raster declared
// inside becomes the panchromatic raster, stretch parameters the stretch parameters.
class QmlRGBRenderer : public QmlBaseStretchRenderer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QList<int> bandIndexes READ bandIndexes WRITE setBandIndexes NOTIFY bandIndexesChanged)
    Q_PROPERTY(QList<double> weights READ weights WRITE setWeights NOTIFY weightsChanged)
    Q_PROPERTY(QmlRaster *panchromaticRaster READ panchromaticRaster WRITE setPanchromaticRaster NOTIFY
            panchromaticRasterChanged)
    Q_PROPERTY(QmlEnums::PansharpenType pansharpenType READ pansharpenType WRITE setPansharpenType NOTIFY
            pansharpenTypeChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlRGBRenderer(QObject *parent = nullptr);
    QmlRGBRenderer(const std::shared_ptr<QGVImpl::RGBRendererImpl> &impl, QObject *parent);
    ~QmlRGBRenderer() override;

    // Null if the core renderer is missing or of another kind. Gammas and stretch parameters use
    // the base class accessor on the same object.
    QGVImpl::RGBRendererImpl *rtRGBRendererImpl() const;

    QList<int> bandIndexes() const;
    // Order matters: the same indexes in another order count as a change.
    void setBandIndexes(const QList<int> &indexes);
    QList<double> weights() const;
    void setWeights(const QList<double> &weights);
    QmlRaster *panchromaticRaster() const;
    // Null changes nothing, so a raster once set can be replaced but not removed through this
    // setter. The renderer follows the raster's later core objects.
    void setPanchromaticRaster(QmlRaster *raster);
    QmlEnums::PansharpenType pansharpenType() const;
    void setPansharpenType(QmlEnums::PansharpenType type);

    QQmlListProperty<QObject> objects();
    // Takes a raster itself and leaves stretch parameters to the base class version, which it
    // calls for every non-null child.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void bandIndexesChanged();
    void weightsChanged();
    // Emitted on each non-null assignment, even of the same raster, and when that raster replaces
    // its core object.
    void panchromaticRasterChanged();
    void pansharpenTypeChanged();

private:
    // Held so that assigning another raster can end the watch on the previous one.
    QMetaObject::Connection m_panchromaticWatch;
};
