#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QVariant>

class BinaryData;

// A message digest of `data`, computed as soon as both the data and an algorithm are set.
class CryptographicHash : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QVariant data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(BinaryData *result READ result NOTIFY resultChanged)
    Q_PROPERTY(Algorithm algorithm READ algorithm WRITE setAlgorithm NOTIFY algorithmChanged)
    // Set when a data value is refused; never cleared.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // True: the result is lower-case hexadecimal text; false: the raw digest bytes.
    Q_PROPERTY(bool hexOutput READ hexOutput WRITE setHexOutput NOTIFY hexOutputChanged)
    Q_PROPERTY(bool resultValid READ resultValid NOTIFY resultValidChanged)

public:
    enum Algorithm {
        Unknown = -1,
        Md4 = QCryptographicHash::Md4,
        Md5 = QCryptographicHash::Md5,
        Sha1 = QCryptographicHash::Sha1,
        Sha_224 = QCryptographicHash::Sha224,
        Sha_256 = QCryptographicHash::Sha256,
        Sha_384 = QCryptographicHash::Sha384,
        Sha_512 = QCryptographicHash::Sha512,
        Keccak_224 = QCryptographicHash::Keccak_224,
        Keccak_256 = QCryptographicHash::Keccak_256,
        Keccak_384 = QCryptographicHash::Keccak_384,
        Keccak_512 = QCryptographicHash::Keccak_512,
        Sha3_224 = QCryptographicHash::RealSha3_224,
        Sha3_256 = QCryptographicHash::RealSha3_256,
        Sha3_384 = QCryptographicHash::RealSha3_384,
        Sha3_512 = QCryptographicHash::RealSha3_512
    };
    Q_ENUM(Algorithm)

    explicit CryptographicHash(QObject *parent = nullptr);

    QVariant data() const { return m_data; }
    void setData(const QVariant &data);

    // A new object with a copy of the result, owned by the script engine.
    BinaryData *result() const;
    const QByteArray &resultBytes() const { return m_result; }

    Algorithm algorithm() const { return m_algorithm; }
    void setAlgorithm(Algorithm algorithm);

    QString error() const { return m_error; }

    bool hexOutput() const { return m_hexOutput; }
    void setHexOutput(bool hexOutput);

    bool resultValid() const { return m_resultValid; }

    Q_INVOKABLE void reset();

    // The rules by which both digest types take their input: text as UTF-8 (every character),
    // bytes as they are, the contents of an I/O device or of a BinaryData object.
    static bool isSupportedData(const QVariant &data);
    static QByteArray dataBytes(const QVariant &data);
    // The object a data value holds, or null.
    static QObject *dataObject(const QVariant &data);
    static bool isKnownAlgorithm(int algorithm);

signals:
    void dataChanged();
    void resultChanged();
    void algorithmChanged();
    void errorChanged();
    void hexOutputChanged();
    void resultValidChanged();

private:
    void compute();
    void setResult(const QByteArray &result, bool valid);
    void watchDataObject();
    void onDataObjectDestroyed();

    QVariant m_data;
    QMetaObject::Connection m_dataObjectConnection;
    QByteArray m_result;
    Algorithm m_algorithm = Unknown;
    QString m_error;
    bool m_hexOutput = true;
    bool m_resultValid = false;
};
