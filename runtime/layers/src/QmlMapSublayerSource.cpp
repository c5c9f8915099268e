/*
 * Names a sublayer by a 64-bit id that QML can read and write as text or as a number, along with a
 * geodatabase version. Both id setters convert their input and end in setId(), which stores it and
 * signals only a real change. The getters read from the implementation object, so no id is kept
 * here.
 */
#include "QmlMapSublayerSource.h"

#include "QmlTerrikSublayer.h"
#include "SublayerSourceImpl.h"

#include <QPointer>

QmlMapSublayerSource::QmlMapSublayerSource(QObject *parent)
    : QmlMapSublayerSource(std::make_shared<QGVImpl::MapSublayerSourceImpl>(), parent)
{ }

QmlMapSublayerSource::QmlMapSublayerSource(
    const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent)
    : QmlSublayerSource(impl, parent)
{
    // Lets the single emit in setId() raise both id signals.
    connect(this, &QmlMapSublayerSource::mapSublayerIdChanged, this,
        &QmlMapSublayerSource::mapSublayerIdAsIntChanged);
}

QmlMapSublayerSource::~QmlMapSublayerSource() = default;

QString QmlMapSublayerSource::mapSublayerId() const
{
    return QString::number(kindImpl<QGVImpl::MapSublayerSourceImpl>()->mapSublayerId());
}

void QmlMapSublayerSource::setMapSublayerId(const QString &id)
{
    // Writes count only while isInstantiating() holds; later ones are dropped without a signal.
    if (!isInstantiating())
        return;
    setId(QmlTerrikSublayer::idFromText(id));
}

double QmlMapSublayerSource::mapSublayerIdAsInt() const
{
    return QmlTerrikSublayer::idAsDouble(const_cast<QmlMapSublayerSource *>(this),
        kindImpl<QGVImpl::MapSublayerSourceImpl>()->mapSublayerId(), "mapSublayerIdAsInt");
}

void QmlMapSublayerSource::setMapSublayerIdAsInt(double id)
{
    qint64 value = 0;
    // The number is converted only while writing is allowed; a refused one leaves the stored id as
    // it was.
    if (!isInstantiating() || !QmlTerrikSublayer::idFromNumber(id, &value))
        return;
    setId(value);
}

void QmlMapSublayerSource::setId(qint64 id)
{
    auto *impl = kindImpl<QGVImpl::MapSublayerSourceImpl>();
    if (impl->mapSublayerId() == id)
        return;
    impl->setMapSublayerId(id);
    emit mapSublayerIdChanged();
}

QString QmlMapSublayerSource::geodatabaseVersion() const
{
    return kindImpl<QGVImpl::MapSublayerSourceImpl>()->geodatabaseVersion();
}

void QmlMapSublayerSource::setGeodatabaseVersion(const QString &value)
{
    // Not tied to isInstantiating(), unlike the id.
    if (geodatabaseVersion() == value)
        return;
    kindImpl<QGVImpl::MapSublayerSourceImpl>()->setGeodatabaseVersion(value);
    emit geodatabaseVersionChanged();
}
