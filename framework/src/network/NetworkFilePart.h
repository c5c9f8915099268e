#pragma once

#include <QIODevice>

// A read-only window (offset and length) of another device, so that an upload can send part of a file.
class NetworkFilePart : public QIODevice
{
    Q_OBJECT

public:
    // size -1 reads up to the end of the device.
    NetworkFilePart(QIODevice *device, qint64 offset, qint64 size);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    qint64 pos() const override;
    // Seeking the window moves the device within it, so the part reads whole again after a rewind.
    bool seek(qint64 position) override;

protected:
    qint64 readData(char *data, qint64 maximum) override;
    qint64 writeData(const char *data, qint64 maximum) override;

private:
    QIODevice *m_device = nullptr;
    qint64 m_offset = 0;
    qint64 m_size = -1;
};
