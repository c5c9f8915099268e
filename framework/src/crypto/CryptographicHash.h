#pragma once

#include "DigestObject.h"

#include <QCryptographicHash>

// A message digest of `data`, computed as soon as both the data and an algorithm are set.
class CryptographicHash : public DigestObject
{
    Q_OBJECT

    Q_PROPERTY(Algorithm algorithm READ algorithm WRITE setAlgorithm NOTIFY algorithmChanged)

public:
    // Based on int: apps can pass any number, which is then refused as unknown.
    enum Algorithm : int {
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

    Algorithm algorithm() const { return m_algorithm; }
    void setAlgorithm(Algorithm algorithm);

    Q_INVOKABLE void reset();

    static bool isKnownAlgorithm(int algorithm);

signals:
    void algorithmChanged();

protected:
    bool canCompute() const override;
    QByteArray digest(const QByteArray &bytes) const override;

private:
    Algorithm m_algorithm = Unknown;
};
