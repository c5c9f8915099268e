/*
 * Turns a QVariant into bytes, lets the subclass digest them and publishes the outcome as a result
 * with a validity flag. New data or a changed output form leads to compute(), which asks
 * canCompute(), collects the input through dataBytes(), calls digest() and ends in setResult().
 * Subclasses call compute() themselves when their own inputs change. Refused, cleared or destroyed
 * input ends with an empty, invalid result.
 */
#include "DigestObject.h"

#include "BinaryData.h"
#include "FrameworkLogging.h"

#include <QIODevice>
#include <QQmlInfo>

namespace {

// The whole contents, leaving the device as it was found.
QByteArray deviceContents(QIODevice *device)
{
    if (!device->isOpen()) {
        if (!device->open(QIODevice::ReadOnly)) {
            qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "cannot open" << device << device->errorString();
            return QByteArray();
        }
        const QByteArray contents = device->readAll();
        device->close();
        return contents;
    }
    if (!device->isReadable()) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "not readable" << device;
        return QByteArray();
    }
    // A sequential device cannot seek, so what it still has to deliver is taken from where it
    // stands.
    if (device->isSequential())
        return device->readAll();
    const qint64 position = device->pos();
    device->seek(0);
    const QByteArray contents = device->readAll();
    device->seek(position);
    return contents;
}

} // namespace

DigestObject::DigestObject(QObject *parent)
    : QObject(parent)
{ }

QObject *DigestObject::dataObject(const QVariant &data)
{
    return data.canConvert<QObject *>() ? qvariant_cast<QObject *>(data) : nullptr;
}

bool DigestObject::isSupportedData(const QVariant &data)
{
    if (!data.isValid())
        return false;
    const int type = data.userType();
    if (type == QMetaType::QByteArray || type == QMetaType::QString)
        return true;
    if (dataObject(data))
        return true;
    return data.canConvert<QString>() || data.canConvert<QByteArray>();
}

QByteArray DigestObject::dataBytes(const QVariant &data)
{
    const int type = data.userType();
    // Byte arrays must be handled before the text branch, because they also convert to QString: a
    // byte 0xFF would not survive the trip through text. Numbers do go through text, so 42 is
    // digested as the two characters "42".
    if (type == QMetaType::QByteArray)
        return data.toByteArray();
    if (QObject *object = dataObject(data)) {
        if (auto device = qobject_cast<QIODevice *>(object))
            return deviceContents(device);
        if (auto binaryData = qobject_cast<BinaryData *>(object))
            return binaryData->byteArray();
        return QByteArray();
    }
    // Text goes in as UTF-8 so that every character counts, also past a NUL or above U+00FF.
    if (type == QMetaType::QString || data.canConvert<QString>())
        return data.toString().toUtf8();
    if (data.canConvert<QByteArray>())
        return data.toByteArray();
    return QByteArray();
}

void DigestObject::setData(const QVariant &data)
{
    // The type is compared as well because QVariant equality can convert: the number 1 and the
    // string "1" may compare equal. Setting the same object again counts as no change.
    if (data.userType() == m_data.userType() && data == m_data)
        return;
    if (!isSupportedData(data)) {
        refuse(QStringLiteral("Wrong type for data."));
        return;
    }
    m_data = data;
    watchDataObject();
    emit dataChanged();
    compute();
}

BinaryData *DigestObject::result() const
{
    return BinaryData::fromByteArray(m_result);
}

void DigestObject::setHexOutput(bool hexOutput)
{
    if (hexOutput == m_hexOutput)
        return;
    m_hexOutput = hexOutput;
    emit hexOutputChanged();
    compute();
}

void DigestObject::compute()
{
    // An empty string is still a valid QVariant, so it passes and gets the digest of zero bytes.
    if (!canCompute() || !m_data.isValid()) {
        setResult(QByteArray(), false);
        return;
    }
    const QByteArray raw = digest(dataBytes(m_data));
    // Hex doubles the length: the 32 bytes of a SHA-256 digest become 64 characters.
    setResult(m_hexOutput ? raw.toHex() : raw, true);
}

void DigestObject::clearData()
{
    if (!m_data.isValid())
        return;
    m_data = QVariant();
    watchDataObject();
    emit dataChanged();
}

void DigestObject::refuse(const QString &error)
{
    qmlWarning(this) << error;
    if (m_error != error) {
        m_error = error;
        emit errorChanged();
    }
    setResult(QByteArray(), false);
}

void DigestObject::setResult(const QByteArray &result, bool valid)
{
    const bool resultDiffers = result != m_result;
    const bool validDiffers = valid != m_resultValid;
    // Both members are stored before either signal goes out, so a handler of resultChanged already
    // reads the matching validity.
    m_result = result;
    m_resultValid = valid;
    if (resultDiffers)
        emit resultChanged();
    if (validDiffers)
        emit resultValidChanged();
}

// The data only points at an object (often one the script engine collects once unreferenced): when it goes,
// the data goes with it instead of being read through a dangling pointer.
void DigestObject::watchDataObject()
{
    // Drops the watch on the previous object first; otherwise its destruction would wipe data that
    // no longer refers to it.
    disconnect(m_dataObjectConnection);
    if (QObject *object = dataObject(m_data))
        m_dataObjectConnection
            = connect(object, &QObject::destroyed, this, &DigestObject::onDataObjectDestroyed);
}

void DigestObject::onDataObjectDestroyed()
{
    m_dataObjectConnection = QMetaObject::Connection();
    // Cleared before dataChanged is emitted, so that no handler can read the pointer to the dying
    // object.
    m_data = QVariant();
    emit dataChanged();
    setResult(QByteArray(), false);
}
