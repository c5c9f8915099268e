/*
 * Wraps one layer's sync option for QML, with the layer id readable and writable as text and as a
 * number. Both id setters convert their input through QmlLayerIdValue, store one 64-bit id in the
 * core and emit layerIdChanged, which sets off layerIdAsIntChanged. The static list functions read
 * lists of core options, such as the one QmlSyncGeodatabaseParameters keeps.
 */
#include "QmlSyncLayerOption.h"

#include "GeodatabaseSyncParametersImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayerIdValue.h"

QmlSyncLayerOption::QmlSyncLayerOption(QObject *parent)
    : QmlSyncLayerOption(std::make_shared<QGVImpl::SyncLayerOptionImpl>(), parent)
{ }

QmlSyncLayerOption::QmlSyncLayerOption(
    const std::shared_ptr<QGVImpl::SyncLayerOptionImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::SyncLayerOptionImpl>())
{
    // First of its listeners, so that both signals have gone out before anyone else hears of the change.
    connect(this, &QmlSyncLayerOption::layerIdChanged, this, &QmlSyncLayerOption::layerIdAsIntChanged);
    connectSignals();
}

QmlSyncLayerOption::~QmlSyncLayerOption() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSyncLayerOption::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlSyncLayerOption::layerId() const
{
    return QString::number(m_impl->layerId());
}

void QmlSyncLayerOption::setLayerId(const QString &layerId)
{
    qint64 id = 0;
    // Refused text leaves the old id in the core and emits nothing.
    if (!QmlLayerIdValue::fromText(layerId, &id)) {
        QmlLayerIdValue::refuse(this, "void QmlSyncLayerOption::setLayerId(const QString&)", layerId);
        return;
    }
    m_impl->setLayerId(id);
    emit layerIdChanged();
}

double QmlSyncLayerOption::layerIdAsInt()
{
    // A double holds integers exactly only up to 2^53 = 9007199254740992, while the id has 64
    // bits.
    return QmlLayerIdValue::toDouble(this, "layerIdAsInt", m_impl->layerId());
}

void QmlSyncLayerOption::setLayerIdAsInt(double layerId)
{
    qint64 id = 0;
    if (!QmlLayerIdValue::fromDouble(layerId, &id)) {
        QmlLayerIdValue::refuse(
            this, "void QmlSyncLayerOption::setLayerIdAsInt(double)", QString::number(layerId));
        return;
    }
    m_impl->setLayerId(id);
    // The constructor's connection sends layerIdAsIntChanged after this; emitting it here too
    // would send it twice.
    emit layerIdChanged();
}

QmlEnums::SyncDirection QmlSyncLayerOption::syncDirection() const
{
    return static_cast<QmlEnums::SyncDirection>(m_impl->syncDirection());
}

void QmlSyncLayerOption::setSyncDirection(QmlEnums::SyncDirection syncDirection)
{
    if (static_cast<int>(syncDirection) == m_impl->syncDirection())
        return;
    m_impl->setSyncDirection(static_cast<int>(syncDirection));
    emit syncDirectionChanged();
}

int QmlSyncLayerOption::listCount(QQmlListProperty<QmlSyncLayerOption> *list)
{
    // The cast from void is unchecked: data must point to a QList of exactly this type.
    const auto *options
        = static_cast<const QList<std::shared_ptr<QGVImpl::SyncLayerOptionImpl>> *>(list->data);
    return options ? options->size() : 0;
}

QmlSyncLayerOption *QmlSyncLayerOption::listAt(QQmlListProperty<QmlSyncLayerOption> *list, int index)
{
    const auto *options
        = static_cast<const QList<std::shared_ptr<QGVImpl::SyncLayerOptionImpl>> *>(list->data);
    // An index of -1 or size() gives null.
    if (!options || index < 0 || index >= options->size())
        return nullptr;
    return javaScriptOwned<QmlSyncLayerOption>(options->at(index));
}
