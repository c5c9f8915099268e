#pragma once

#include "CryptographicHash.h"
#include "DigestObject.h"

#include <QByteArray>
#include <QVariant>

class BinaryData;

// A keyed HMAC of `data`, computed as soon as both the data and an algorithm are set.
class MessageAuthenticationCode : public DigestObject
{
    Q_OBJECT

    Q_PROPERTY(
        CryptographicHash::Algorithm algorithm READ algorithm WRITE setAlgorithm NOTIFY algorithmChanged)
    // No key counts as an empty key.
    Q_PROPERTY(BinaryData *key READ key WRITE setKey NOTIFY keyChanged)
    // Switching converts the stored key: to true decodes it from hexadecimal text, to false encodes it so.
    Q_PROPERTY(bool keyAsBytes READ keyAsBytes WRITE setKeyAsBytes NOTIFY keyAsBytesChanged)

public:
    explicit MessageAuthenticationCode(QObject *parent = nullptr);

    // A new object with a copy of the key, owned by the script engine.
    BinaryData *key() const;
    const QByteArray &keyBytes() const { return m_key; }

    CryptographicHash::Algorithm algorithm() const { return m_algorithm; }
    void setAlgorithm(CryptographicHash::Algorithm algorithm);

    void setKey(BinaryData *key);

    bool keyAsBytes() const { return m_keyAsBytes; }
    void setKeyAsBytes(bool keyAsBytes);

    Q_INVOKABLE void reset();

    // One-shot HMAC-SHA256 as lower-case hexadecimal text. The key is a BinaryData object (or text);
    // with keyAsBytes its content is hexadecimal text that encodes the key bytes.
    Q_INVOKABLE BinaryData *hmacSHA256(
        const QVariant &data, const QVariant &key, bool keyAsBytes = true) const;

signals:
    void algorithmChanged();
    void keyChanged();
    void keyAsBytesChanged();

protected:
    bool canCompute() const override;
    QByteArray digest(const QByteArray &bytes) const override;

private:
    CryptographicHash::Algorithm m_algorithm = CryptographicHash::Unknown;
    QByteArray m_key;
    bool m_keyAsBytes = true;
};
