/*
 * Connects a QML chart layer to its core layer. The base class holds the core object; this class
 * keeps no pointer of its own and casts to the chart type on each call. Cell reads and selection
 * calls go to that core layer, while a cell write must first pass the load check. The display
 * settings stand apart, as one object created on first read.
 */
#include "QmlEncLayer.h"

#include "EncCellImpl.h"
#include "EncFeatureImpl.h"
#include "EncLayerImpl.h"
#include "QmlEncCell.h"
#include "QmlEncEnvironmentSettings.h"
#include "QmlEncFeature.h"
#include "QmlLoadableHelper.h"
#include "TerrikRuntimeLogging.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>

namespace {

// The layers' settings object connects to the core's process-wide settings, which static teardown
// destroys: it goes with the application, before that.
QPointer<QmlEncEnvironmentSettings> encLayerSettings;

// If the object is already gone, data() is null and the delete does nothing.
void encLayerSettingsRelease()
{
    delete encLayerSettings.data();
}

} // namespace

QmlEncLayer::QmlEncLayer(QObject *parent)
    : QmlEncLayer(std::make_shared<QGVImpl::EncLayerImpl>(), parent)
{ }

QmlEncLayer::QmlEncLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{ }

QmlEncLayer::~QmlEncLayer() = default;

// The constructor accepts a LayerImpl of another kind, so the cast can give null and callers must
// check.
QGVImpl::EncLayerImpl *QmlEncLayer::rtEncLayerImpl() const
{
    return dynamic_cast<QGVImpl::EncLayerImpl *>(rtLayerImplSP().get());
}

std::shared_ptr<QGVImpl::EncLayerImpl> QmlEncLayer::rtEncLayerImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::EncLayerImpl>(rtLayerImplSP());
}

QmlEncCell *QmlEncLayer::cell() const
{
    const auto *impl = rtEncLayerImpl();
    return impl ? CreateModeOneToOne::wrapperFor<QmlEncCell>(impl->cell()) : nullptr;
}

void QmlEncLayer::setCell(QmlEncCell *cell)
{
    if (!cell)
        return;
    // Runs before the core is touched, so a refused call leaves the cell as it was and emits
    // nothing.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_HYDROGRAPHY(), "void QmlEncLayer::setCell(QmlEncCell*)",
            QStringLiteral("Cannot set the cell on EncLayer after it's loaded")))
        return;
    if (auto *impl = rtEncLayerImpl())
        impl->setCell(cell->rtEncCellImplSP());
    emit cellChanged();
}

QmlEncEnvironmentSettings *QmlEncLayer::encEnvironmentSettings() const
{
    if (!encLayerSettings) {
        encLayerSettings = new QmlEncEnvironmentSettings(nullptr);
        // The object has no parent and is shared by the layers, so the engine must not collect it
        // with one of them; the post routine below deletes it.
        QQmlEngine::setObjectOwnership(encLayerSettings, QQmlEngine::CppOwnership);
        qAddPostRoutine(&encLayerSettingsRelease);
    }
    return encLayerSettings;
}

void QmlEncLayer::clearSelection()
{
    if (auto *impl = rtEncLayerImpl())
        impl->clearSelection();
}

void QmlEncLayer::selectFeature(QmlEncFeature *encFeature)
{
    // Unlike in setCell(), null is passed on to the core rather than ignored.
    if (auto *impl = rtEncLayerImpl())
        impl->selectFeature(encFeature ? encFeature->rtEncFeatureImplSP() : nullptr);
}
