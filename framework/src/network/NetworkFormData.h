#pragma once

#include <QIODevice>
#include <QList>

class QBuffer;
class QFile;
class NetworkFilePart;

// A multipart/form-data body as one read-only stream: in-memory pieces and files, the files read only
// when the network layer asks for data.
class NetworkFormData : public QIODevice
{
    Q_OBJECT

public:
    explicit NetworkFormData(QObject *parent = nullptr);
    ~NetworkFormData() override;

    bool append(const QByteArray &bytes);
    bool appendDevice(QIODevice *device);
    // size -1 sends up to the end of the file; an offset or size sends only that window.
    bool appendPath(const QString &path, qint64 offset = 0, qint64 size = -1);
    void clear();
    // After a stop the body delivers nothing more; set when the request is aborted.
    void stop() { m_stopped = true; }

    bool isSequential() const override { return false; }
    qint64 size() const override;
    qint64 pos() const override { return m_position; }
    bool seek(qint64 position) override;
    bool atEnd() const override;

signals:
    void readProgress(double progress);

protected:
    qint64 readData(char *data, qint64 maximum) override;
    qint64 writeData(const char *data, qint64 maximum) override;

private:
    QList<QIODevice *> m_sequence;
    QList<QBuffer *> m_buffers;
    QList<QFile *> m_files;
    QList<NetworkFilePart *> m_fileParts;
    QList<QByteArray *> m_byteArrays;
    qint64 m_currentIndex = 0;
    qint64 m_position = 0;
    bool m_stopped = false;
};
