/*
 * Keeps an HMAC in step with its data, key and algorithm, and offers a one-shot HMAC-SHA256 that
 * leaves this state alone. A setter ignores an unchanged value; otherwise it stores the new one,
 * announces it and calls compute() of the base class. canCompute() and digest() give that base
 * class the algorithm and key side of the work. Hexadecimal key text is checked before it is
 * decoded, both for the stored key and in the one-shot call.
 */
#include "MessageAuthenticationCode.h"

#include "BinaryData.h"

#include <QMessageAuthenticationCode>
#include <QQmlInfo>
#include <QRegularExpression>

namespace {

// Decoding text that is not hexadecimal would give a wrong key, and so a wrong code, without a word.
bool isHexText(const QByteArray &text)
{
    // Digits count in pairs: "0aff" passes, "0af" does not. Empty text passes as zero pairs.
    static const QRegularExpression hexText(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    return hexText.match(QString::fromLatin1(text)).hasMatch();
}

} // namespace

MessageAuthenticationCode::MessageAuthenticationCode(QObject *parent)
    : DigestObject(parent)
{ }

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
    // A null and an empty array compare equal, so isNull() is needed to tell an empty key from
    // none.
    if (bytes.isNull() == m_key.isNull() && bytes == m_key)
        return;
    m_key = bytes;
    emit keyChanged();
    compute();
}

void MessageAuthenticationCode::setKeyAsBytes(bool keyAsBytes)
{
    // Compared first: converting the key again on an unchanged value would garble it.
    if (keyAsBytes == m_keyAsBytes)
        return;
    // Checked before anything changes, so a refused switch leaves both the flag and the key as
    // they were.
    if (keyAsBytes && !m_key.isNull() && !isHexText(m_key)) {
        refuse(QStringLiteral("The key is not hexadecimal text."));
        return;
    }
    m_keyAsBytes = keyAsBytes;
    emit keyAsBytesChanged();
    if (!m_key.isNull()) {
        // The key bytes 0a ff become the text "0aff" when switching to false, and the reverse when
        // switching to true.
        m_key = m_keyAsBytes ? QByteArray::fromHex(m_key) : m_key.toHex();
        emit keyChanged();
    }
    compute();
}

void MessageAuthenticationCode::reset()
{
    clearData();
    if (!m_key.isNull()) {
        m_key = QByteArray();
        emit keyChanged();
    }
    // Set directly, because setAlgorithm() would start a computation in the middle of the reset.
    if (m_algorithm != CryptographicHash::Unknown) {
        m_algorithm = CryptographicHash::Unknown;
        emit algorithmChanged();
    }
    setResult(QByteArray(), false);
}

BinaryData *MessageAuthenticationCode::hmacSHA256(
    const QVariant &data, const QVariant &key, bool keyAsBytes) const
{
    if (!isSupportedData(data)) {
        qmlWarning(this) << "hmacSHA256: Wrong type for data.";
        return nullptr;
    }
    QByteArray keyBytes;
    // An undefined or null key leaves keyBytes empty, which HMAC accepts and which also passes the
    // hexadecimal check below.
    if (key.isValid() && key.userType() != QMetaType::Nullptr) {
        QObject *object = key.canConvert<QObject *>() ? qvariant_cast<QObject *>(key) : nullptr;
        const int type = key.userType();
        if (auto keyData = qobject_cast<BinaryData *>(object)) {
            keyBytes = keyData->byteArray();
        } else if (!object && (type == QMetaType::QString || type == QMetaType::QByteArray)) {
            keyBytes = dataBytes(key);
        } else {
            qmlWarning(this) << "hmacSHA256: the key is neither BinaryData nor text.";
            return nullptr;
        }
    }
    if (keyAsBytes) {
        if (!isHexText(keyBytes)) {
            qmlWarning(this)
                << "hmacSHA256: the key is not hexadecimal text; pass keyAsBytes false for a text key.";
            return nullptr;
        }
        keyBytes = QByteArray::fromHex(keyBytes);
    }

    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, keyBytes);
    mac.addData(dataBytes(data));
    return BinaryData::fromByteArray(mac.result().toHex());
}

bool MessageAuthenticationCode::canCompute() const
{
    return m_algorithm != CryptographicHash::Unknown;
}

QByteArray MessageAuthenticationCode::digest(const QByteArray &bytes) const
{
    // The cast needs both enums to use the same number for an algorithm.
    return QMessageAuthenticationCode::hash(
        bytes, m_key, static_cast<QCryptographicHash::Algorithm>(m_algorithm));
}
