#pragma once

#include "CryptographicHash.h"

#include <QByteArray>
#include <QObject>
#include <QVariant>

class BinaryData;

// A keyed HMAC of `data`, computed as soon as both the data and an algorithm are set.
class MessageAuthenticationCode : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QVariant data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(BinaryData *result READ result NOTIFY resultChanged)
    Q_PROPERTY(
        CryptographicHash::Algorithm algorithm READ algorithm WRITE setAlgorithm NOTIFY algorithmChanged)
    // No key counts as an empty key.
    Q_PROPERTY(BinaryData *key READ key WRITE setKey NOTIFY keyChanged)
    // Set when a data value is refused; never cleared.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hexOutput READ hexOutput WRITE setHexOutput NOTIFY hexOutputChanged)
    // Switching converts the stored key: to true decodes it from hexadecimal text, to false encodes it so.
    Q_PROPERTY(bool keyAsBytes READ keyAsBytes WRITE setKeyAsBytes NOTIFY keyAsBytesChanged)
    Q_PROPERTY(bool resultValid READ resultValid NOTIFY resultValidChanged)

public:
    explicit MessageAuthenticationCode(QObject *parent = nullptr);

    QVariant data() const { return m_data; }
    void setData(const QVariant &data);

    // New objects with a copy of the bytes, owned by the script engine.
    BinaryData *result() const;
    BinaryData *key() const;
    const QByteArray &resultBytes() const { return m_result; }
    const QByteArray &keyBytes() const { return m_key; }

    CryptographicHash::Algorithm algorithm() const { return m_algorithm; }
    void setAlgorithm(CryptographicHash::Algorithm algorithm);

    void setKey(BinaryData *key);

    QString error() const { return m_error; }

    bool hexOutput() const { return m_hexOutput; }
    void setHexOutput(bool hexOutput);

    bool keyAsBytes() const { return m_keyAsBytes; }
    void setKeyAsBytes(bool keyAsBytes);

    bool resultValid() const { return m_resultValid; }

    Q_INVOKABLE void reset();

    // One-shot HMAC-SHA256 as lower-case hexadecimal text. The key is a BinaryData object (or text);
    // with keyAsBytes its content is hexadecimal text that encodes the key bytes.
    Q_INVOKABLE BinaryData *hmacSHA256(
        const QVariant &data, const QVariant &key, bool keyAsBytes = true) const;

signals:
    void dataChanged();
    void resultChanged();
    void algorithmChanged();
    void keyChanged();
    void errorChanged();
    void hexOutputChanged();
    void keyAsBytesChanged();
    void resultValidChanged();

private:
    void compute();
    void setResult(const QByteArray &result, bool valid);
    void watchDataObject();
    void onDataObjectDestroyed();

    QVariant m_data;
    QMetaObject::Connection m_dataObjectConnection;
    QByteArray m_result;
    CryptographicHash::Algorithm m_algorithm = CryptographicHash::Unknown;
    QByteArray m_key;
    QString m_error;
    bool m_hexOutput = true;
    bool m_keyAsBytes = true;
    bool m_resultValid = false;
};
