#pragma once

#include "DataSource.h"

#include <QByteArray>
#include <QVariantList>

#include <memory>

class QFile;

// NMEA 0183 sentences from a device or a socket: only complete sentences with a valid checksum pass,
// each announced with its text and comma-separated fields. It can also send sentences to a device and
// log every received text to a new file in the temporary folder.
class NmeaSource : public DataSource
{
    Q_OBJECT

    Q_PROPERTY(bool logSentences READ logSentences WRITE setLogSentences NOTIFY logSentencesChanged)
    // The latest received unit, also one that was rejected.
    Q_PROPERTY(QString receivedSentence READ receivedSentence NOTIFY receivedNmeaData)
    // The fields of the latest accepted sentence, each as bytes, the checksum left out.
    Q_PROPERTY(QVariantList receivedFields READ receivedFields NOTIFY receivedNmeaData)
    // A sentence body as text, or its fields as a list; writing it sends the sentence.
    Q_PROPERTY(QVariant sendFields READ sendFields WRITE setSendFields NOTIFY sendFieldsChanged)

public:
    explicit NmeaSource(QObject *parent = nullptr);
    ~NmeaSource() override;

    bool logSentences() const { return m_logSentences; }
    void setLogSentences(bool enabled);
    QString receivedSentence() const { return m_sentence; }
    QVariantList receivedFields() const { return m_fields; }
    QVariant sendFields() const { return m_sendFields; }
    void setSendFields(const QVariant &value);

    // Whether the XOR of the bytes between the leading "$" and the first "*" equals the two
    // upper-case hexadecimal digits after it.
    static bool checkSum(const QByteArray &sentence);
    static int hex2int(signed char c);
    // "$", the body up to any "*" it holds, "*" and the two upper-case hexadecimal digits of that
    // part's checksum, written to the source's `writeData`.
    Q_INVOKABLE void sendSentence(const QString &body);

    void connectSignals(QObject *object) override;
    void disconnectSignals(QObject *object) override;
    void setSource(const QVariant &value) override;

signals:
    void logSentencesChanged();
    void sendFieldsChanged();
    void receivedNmeaData();

public slots:
    void onReadDataChanged();
    void onErrorChanged();
    void onDataReceived(const QVariant &data);
    void onDatagramReceived(const QVariant &data, const QString &address, quint16 port);

protected:
    void sourceDestroyed() override;
    // The Windows 7 module's sources write their log without asking for storage permission.
    void setAsksStoragePermission(bool asks) { m_asksStoragePermission = asks; }

private:
    void acceptSentence(const QString &text);
    void writeLog(const QString &text);

    bool m_logSentences = false;
    bool m_asksStoragePermission = true;
    std::unique_ptr<QFile> m_logFile;
    QString m_sentence;
    QVariantList m_fields;
    QVariant m_sendFields;
    // The end of a stream chunk that has no line feed yet.
    QByteArray m_pending;
};
