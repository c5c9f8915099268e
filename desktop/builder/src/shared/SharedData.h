#pragma once

#include <QObject>
#include <QSharedMemory>
#include <QTimer>
#include <QVariantMap>

// One JSON object shared by the desktop tools through a named shared-memory segment: a change counter
// (offset 0), the text's length in bytes (offset 4) and the compact JSON text in UTF-8 (offset 8), each
// number a signed 32-bit integer in host byte order. A poll of the counter tells of other tools' writes.
class SharedData : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QVariantMap object READ object WRITE setObject NOTIFY dataChanged)

public:
    SharedData(const QString &key, int size, int pollInterval, QObject *parent = nullptr);
    ~SharedData() override;

    QVariantMap object();
    void setObject(const QVariantMap &object);

    QString stringData();
    void setStringData(const QString &text);

signals:
    void dataChanged();

private:
    void onUpdateTimer();
    // The bytes the text may take: the segment's real size less the header once attached (the segment
    // may have been made by another program, smaller than asked for).
    qint64 capacity() const;

    QSharedMemory m_memory;
    // A child, so tests can watch the poll.
    QTimer m_timer { this };
    int m_size = 0;
    qint32 m_lastCounter = 0;
};
