#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QPointer>
#include <QVariant>

class QObject;

// The NMEA source of the devices module as the NMEA-fed sources reach it: by member names at run time,
// since the two modules never link each other. The object is not owned; once it is destroyed the
// link reads as having none.
//
// Names used: the signals receivedNmeaData() and sourceChanged(), the properties receivedFields (a
// list of byte arrays) and receivedSentence (text), and the property source, whose object may have a
// writable bool connected.
class NmeaSourceLink
{
public:
    enum class DeviceState {
        // The device is connected, or the source is an object without `connected` (a socket).
        Ready,
        // The NMEA source has no `source` property.
        NoSourceProperty,
        // The device refused to be connected.
        Refused
    };

    // The object a QML value holds, or null.
    static QObject *objectOf(const QVariant &value);
    static bool isNullValue(const QVariant &value);

    QObject *source() const { return m_source; }
    // Forgets the previous object's connections.
    void setSource(QObject *source, QObject *receiver, const char *sourceChangedSlot);

    // Connects receivedNmeaData() to the receiver's slot, replacing an earlier connection, so that every
    // sentence reaches the receiver once.
    bool connectData(QObject *receiver, const char *slot);
    void disconnectData();
    bool isDataConnected() const { return bool(m_dataConnection); }

    // The latest accepted sentence.
    QList<QByteArray> fields() const;
    QByteArray sentence() const;

    // Sets `connected` of the wrapped object to true: always when `force`, else only when it reads false.
    DeviceState connectDevice(bool force) const;

private:
    QPointer<QObject> m_source;
    QMetaProperty m_fieldsProperty;
    QMetaProperty m_sentenceProperty;
    QMetaObject::Connection m_dataConnection;
    QMetaObject::Connection m_sourceChangedConnection;
};
