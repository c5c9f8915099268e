/*
 * Answers whether a camera supports a flash mode, first finding the QCamera behind whatever object
 * QML passes in.
 */
#include "CorvalaMultimedia.h"

#include <QCamera>
#include <QCameraExposure>
#include <QDebug>

CorvalaMultimedia::CorvalaMultimedia(QObject *parent)
    : QObject(parent)
{ }

bool CorvalaMultimedia::isCameraFlashModeSupported(QObject *camera, int mode) const
{
    if (!camera)
        return false;

    // A QML Camera is no QCamera itself but exposes one as mediaObject; if that property is absent
    // too, the cast yields null.
    auto qcamera = qobject_cast<QCamera *>(camera);
    if (!qcamera)
        qcamera = qobject_cast<QCamera *>(camera->property("mediaObject").value<QObject *>());
    if (!qcamera) {
        qWarning() << Q_FUNC_INFO << "Invalid camera parameter:" << camera;
        return false;
    }
    return qcamera->exposure()->isFlashModeSupported(QCameraExposure::FlashModes(mode));
}
