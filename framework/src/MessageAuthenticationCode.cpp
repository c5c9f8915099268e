/*
 * Computes an HMAC from properties that QML can set in any order. Each setter stores its input,
 * signals the change and calls compute(), which either produces a code or, while data or algorithm
 * is missing, clears the result. Changes to the result go through setResult(). hmacSHA256() stands
 * apart: it works from its arguments alone and leaves the properties untouched.
 */
#include "MessageAuthenticationCode.h"

#include "BinaryData.h"

#include <QMessageAuthenticationCode>
#include <QQmlInfo>
#include <QRegularExpression>

MessageAuthenticationCode::MessageAuthenticationCode(QObject *parent)
    : QObject(parent)
{ }

void MessageAuthenticationCode::setData(const QVariant &data)
{
    // QVariant may convert when comparing, so text could equal bytes with the same content; the
    // type check keeps such a change from being ignored.
    if (data.userType() == m_data.userType() && data == m_data)
        return;
    if (!CryptographicHash::isSupportedData(data)) {
        qmlWarning(this) << "Wrong type for data.";
        if (m_error != QLatin1String("Wrong type for data.")) {
            m_error = QStringLiteral("Wrong type for data.");
            emit errorChanged();
        }
        // The refused value is not stored; only the result is cleared.
        setResult(QByteArray(), false);
        return;
    }
    m_data = data;
    // The watch moves to the new object before any handler runs, since a handler could destroy
    // that object.
    watchDataObject();
    emit dataChanged();
    compute();
}

BinaryData *MessageAuthenticationCode::result() const
{
    return BinaryData::fromByteArray(m_result);
}

BinaryData *MessageAuthenticationCode::key() const
{
    return BinaryData::fromByteArray(m_key);
}

void MessageAuthenticationCode::setAlgorithm(CryptographicHash::Algorithm algorithm)
{
    if (algorithm == m_algorithm)
        return;
    if (!CryptographicHash::isKnownAlgorithm(algorithm)) {
        qmlWarning(this) << "Unknown algorithm " << int(algorithm);
        return;
    }
    m_algorithm = algorithm;
    emit algorithmChanged();
    compute();
}

void MessageAuthenticationCode::setKey(BinaryData *key)
{
    if (!key)
        return;
    const QByteArray &bytes = key->byteArray();
    // A null and an empty QByteArray compare equal, yet other methods treat a null key as "not
    // set", so both states are compared.
    if (bytes.isNull() == m_key.isNull() && bytes == m_key)
        return;
    m_key = bytes;
    emit keyChanged();
    compute();
}

void MessageAuthenticationCode::setHexOutput(bool hexOutput)
{
    if (hexOutput == m_hexOutput)
        return;
    m_hexOutput = hexOutput;
    emit hexOutputChanged();
    compute();
}

void MessageAuthenticationCode::setKeyAsBytes(bool keyAsBytes)
{
    // Compared first: converting the key again on an unchanged value would garble it.
    if (keyAsBytes == m_keyAsBytes)
        return;
    m_keyAsBytes = keyAsBytes;
    emit keyAsBytesChanged();
    if (!m_key.isNull()) {
        // Example: the stored text "0a1b" becomes the two bytes 0x0A 0x1B, and switching back
        // gives "0a1b" again.
        m_key = m_keyAsBytes ? QByteArray::fromHex(m_key) : m_key.toHex();
        emit keyChanged();
    }
    compute();
}

// Clears data, key, algorithm and result, but keeps both output and key format settings and the
// last error.
void MessageAuthenticationCode::reset()
{
    if (m_data.isValid()) {
        m_data = QVariant();
        watchDataObject();
        emit dataChanged();
    }
    if (!m_key.isNull()) {
        m_key = QByteArray();
        emit keyChanged();
    }
    if (m_algorithm != CryptographicHash::Unknown) {
        m_algorithm = CryptographicHash::Unknown;
        emit algorithmChanged();
    }
    setResult(QByteArray(), false);
}

BinaryData *MessageAuthenticationCode::hmacSHA256(
    const QVariant &data, const QVariant &key, bool keyAsBytes) const
{
    if (!CryptographicHash::isSupportedData(data)) {
        qmlWarning(this) << "hmacSHA256: Wrong type for data.";
        return nullptr;
    }
    QByteArray keyBytes;
    // An undefined or null key from QML is accepted and counts as an empty key.
    if (key.isValid() && key.userType() != QMetaType::Nullptr) {
        QObject *object = key.canConvert<QObject *>() ? qvariant_cast<QObject *>(key) : nullptr;
        const int type = key.userType();
        if (auto keyData = qobject_cast<BinaryData *>(object)) {
            keyBytes = keyData->byteArray();
        } else if (!object && (type == QMetaType::QString || type == QMetaType::QByteArray)) {
            keyBytes = CryptographicHash::dataBytes(key);
        } else {
            qmlWarning(this) << "hmacSHA256: the key is neither BinaryData nor text.";
            return nullptr;
        }
    }
    if (keyAsBytes) {
        // Decoding text that is not hexadecimal would give a wrong key and so a wrong code without a word.
        static const QRegularExpression hexText(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
        // Digits must come in pairs: "0a1b" passes and decodes to two bytes, "0a1" is refused, and
        // an empty key passes.
        if (!hexText.match(QString::fromLatin1(keyBytes)).hasMatch()) {
            qmlWarning(this)
                << "hmacSHA256: the key is not hexadecimal text; pass keyAsBytes false for a text key.";
            return nullptr;
        }
        keyBytes = QByteArray::fromHex(keyBytes);
    }

    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, keyBytes);
    mac.addData(CryptographicHash::dataBytes(data));
    return BinaryData::fromByteArray(mac.result().toHex());
}

void MessageAuthenticationCode::compute()
{
    if (m_algorithm == CryptographicHash::Unknown || !m_data.isValid()) {
        setResult(QByteArray(), false);
        return;
    }
    // The cast holds because the enum takes its values from QCryptographicHash and Unknown has
    // been ruled out above.
    QMessageAuthenticationCode mac(static_cast<QCryptographicHash::Algorithm>(m_algorithm), m_key);
    mac.addData(CryptographicHash::dataBytes(m_data));
    const QByteArray digest = mac.result();
    // A SHA-256 digest has 32 bytes, so it gives 64 characters as hexadecimal text.
    setResult(m_hexOutput ? digest.toHex() : digest, true);
}

// Both fields are stored before either signal, so a handler sees a matching pair. A recomputation
// that gives the same bytes signals nothing.
void MessageAuthenticationCode::setResult(const QByteArray &result, bool valid)
{
    const bool resultDiffers = result != m_result;
    const bool validDiffers = valid != m_resultValid;
    m_result = result;
    m_resultValid = valid;
    if (resultDiffers)
        emit resultChanged();
    if (validDiffers)
        emit resultValidChanged();
}

// The data only points at an object (often one the script engine collects once unreferenced): when it goes,
// the data goes with it instead of being read through a dangling pointer.
void MessageAuthenticationCode::watchDataObject()
{
    // Without this, the end of an object replaced earlier would wipe the current data.
    disconnect(m_dataObjectConnection);
    if (QObject *object = CryptographicHash::dataObject(m_data))
        m_dataObjectConnection
            = connect(object, &QObject::destroyed, this, &MessageAuthenticationCode::onDataObjectDestroyed);
}

void MessageAuthenticationCode::onDataObjectDestroyed()
{
    m_dataObjectConnection = QMetaObject::Connection();
    // Dropped before the signals, so no handler can reach the dying object through the data
    // property.
    m_data = QVariant();
    emit dataChanged();
    setResult(QByteArray(), false);
}
