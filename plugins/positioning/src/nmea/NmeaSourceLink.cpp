/*
 * Reaches an NMEA source object through Qt's meta-object system, with signals, slots and
 * properties looked up by name at run time. setSource() looks up the two data properties once and
 * subscribes to sourceChanged(); connectData() then subscribes a receiver, whose slot can pull the
 * latest sentence with fields() and sentence(). connectDevice() goes one object further, to the
 * device behind the source, and asks it to connect. A name that isn't found shows up as an empty
 * connection, an empty result or a DeviceState.
 */
#include "NmeaSourceLink.h"

#include <QJSValue>
#include <QMetaMethod>
#include <QObject>

namespace {

// Signatures have to be in Qt's normalized form, such as receivedNmeaData() without spaces,
// because the index lookups compare them as text. A null object or an unknown name gives an empty
// connection, which converts to false; connectData() returns just that.
QMetaObject::Connection connectByName(
    QObject *sender, const char *signalSignature, QObject *receiver, const char *slotSignature)
{
    if (!sender || !receiver)
        return {};
    const QMetaObject *senderMeta = sender->metaObject();
    const int signalIndex = senderMeta->indexOfSignal(signalSignature);
    const int slotIndex = receiver->metaObject()->indexOfMethod(slotSignature);
    if (signalIndex < 0 || slotIndex < 0)
        return {};
    return QObject::connect(
        sender, senderMeta->method(signalIndex), receiver, receiver->metaObject()->method(slotIndex));
}

QMetaProperty propertyOf(const QObject *object, const char *name)
{
    if (!object)
        return {};
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    return index < 0 ? QMetaProperty() : meta->property(index);
}

} // namespace

bool NmeaSourceLink::isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.userType() == QMetaType::Nullptr;
}

QObject *NmeaSourceLink::objectOf(const QVariant &value)
{
    if (isNullValue(value))
        return nullptr;
    if (value.userType() == qMetaTypeId<QJSValue>())
        return value.value<QJSValue>().toQObject();
    // Pointers to QObject classes and QObject* alike.
    return value.value<QObject *>();
}

void NmeaSourceLink::setSource(QObject *source, QObject *receiver, const char *sourceChangedSlot)
{
    // No data connection is made for the new source here: a caller that wants its sentences has to
    // call connectData() afterwards.
    disconnectData();
    QObject::disconnect(m_sourceChangedConnection);
    m_source = source;
    // The looked-up properties belong to the class of this source, so they have to be replaced
    // together with m_source. With a null source both become invalid, and fields() and sentence()
    // return empty results.
    m_fieldsProperty = propertyOf(source, "receivedFields");
    m_sentenceProperty = propertyOf(source, "receivedSentence");
    m_sourceChangedConnection = connectByName(source, "sourceChanged()", receiver, sourceChangedSlot);
}

bool NmeaSourceLink::connectData(QObject *receiver, const char *slot)
{
    disconnectData();
    m_dataConnection = connectByName(m_source, "receivedNmeaData()", receiver, slot);
    return bool(m_dataConnection);
}

void NmeaSourceLink::disconnectData()
{
    if (m_dataConnection)
        QObject::disconnect(m_dataConnection);
    m_dataConnection = {};
}

QList<QByteArray> NmeaSourceLink::fields() const
{
    QList<QByteArray> result;
    if (!m_source || !m_fieldsProperty.isValid())
        return result;
    const QVariantList list = m_fieldsProperty.read(m_source).toList();
    result.reserve(list.size());
    for (const QVariant &field : list)
        result.append(field.toByteArray());
    return result;
}

QByteArray NmeaSourceLink::sentence() const
{
    if (!m_source || !m_sentenceProperty.isValid())
        return {};
    return m_sentenceProperty.read(m_source).toString().toUtf8();
}

NmeaSourceLink::DeviceState NmeaSourceLink::connectDevice(bool force) const
{
    const QMetaProperty sourceProperty = propertyOf(m_source, "source");
    if (!sourceProperty.isValid())
        return DeviceState::NoSourceProperty;
    QObject *device = objectOf(sourceProperty.read(m_source));
    const QMetaProperty connected = propertyOf(device, "connected");
    if (!connected.isValid())
        return DeviceState::Ready;
    // Without force, a device that already reads as connected is left alone; with force, true is
    // written again.
    if (!force && connected.read(device).toBool())
        return DeviceState::Ready;
    return connected.write(device, true) ? DeviceState::Ready : DeviceState::Refused;
}
