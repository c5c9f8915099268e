#pragma once

#include <QByteArray>
#include <QIODevice>

// Received bytes not read yet, as a sequential device with its own line detection: the stream read
// path's device where a socket keeps no buffer of its own (a connected UDP socket hands out whole
// datagrams, so lines could not be read from it one at a time without losing the rest).
class SocketStreamBuffer : public QIODevice
{
    Q_OBJECT

public:
    // Open for reading from the start.
    explicit SocketStreamBuffer(QObject *parent = nullptr);

    void append(const QByteArray &bytes);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool canReadLine() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QByteArray m_pending;
};
