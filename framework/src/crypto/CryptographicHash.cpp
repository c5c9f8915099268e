/*
 * Supplies the algorithm side of a digest, while DigestObject holds the data and the result.
 * Choosing an algorithm stores it, announces it and runs the inherited compute(), which calls back
 * into canCompute() and digest().
 */
#include "CryptographicHash.h"

#include <QQmlInfo>

CryptographicHash::CryptographicHash(QObject *parent)
    : DigestObject(parent)
{ }

bool CryptographicHash::isKnownAlgorithm(int algorithm)
{
    // A range test works because the values from -1 up to Sha3_512 have no gaps.
    return algorithm >= Unknown && algorithm <= Sha3_512;
}

void CryptographicHash::setAlgorithm(Algorithm algorithm)
{
    if (algorithm == m_algorithm)
        return;
    if (!isKnownAlgorithm(algorithm)) {
        qmlWarning(this) << "Unknown algorithm " << int(algorithm);
        return;
    }
    m_algorithm = algorithm;
    emit algorithmChanged();
    // Selecting Unknown is accepted and gets here too; compute() then empties the result.
    compute();
}

void CryptographicHash::reset()
{
    clearData();
    if (m_algorithm != Unknown) {
        m_algorithm = Unknown;
        emit algorithmChanged();
    }
    setResult(QByteArray(), false);
}

bool CryptographicHash::canCompute() const
{
    return m_algorithm != Unknown;
}

QByteArray CryptographicHash::digest(const QByteArray &bytes) const
{
    // The cast relies on the enumerators being equal to Qt's. Unknown has no counterpart there, so
    // compute() checks canCompute() first.
    return QCryptographicHash::hash(bytes, static_cast<QCryptographicHash::Algorithm>(m_algorithm));
}
