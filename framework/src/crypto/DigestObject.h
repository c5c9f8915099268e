#pragma once

#include <QByteArray>
#include <QObject>
#include <QVariant>

class BinaryData;

// What both digest types share: the data they take, the result they give and how it is written out.
class DigestObject : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QVariant data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(BinaryData *result READ result NOTIFY resultChanged)
    // Set when a value is refused; never cleared.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // True: the result is lower-case hexadecimal text; false: the raw digest bytes.
    Q_PROPERTY(bool hexOutput READ hexOutput WRITE setHexOutput NOTIFY hexOutputChanged)
    Q_PROPERTY(bool resultValid READ resultValid NOTIFY resultValidChanged)

public:
    QVariant data() const { return m_data; }
    void setData(const QVariant &data);

    // A new object with a copy of the result, owned by the script engine.
    BinaryData *result() const;
    const QByteArray &resultBytes() const { return m_result; }

    QString error() const { return m_error; }

    bool hexOutput() const { return m_hexOutput; }
    void setHexOutput(bool hexOutput);

    bool resultValid() const { return m_resultValid; }

    // The rules by which both digest types take their input: text as UTF-8 (every character),
    // bytes as they are, the contents of an I/O device or of a BinaryData object.
    static bool isSupportedData(const QVariant &data);
    static QByteArray dataBytes(const QVariant &data);
    // The object a data value holds, or null.
    static QObject *dataObject(const QVariant &data);

signals:
    void dataChanged();
    void resultChanged();
    void errorChanged();
    void hexOutputChanged();
    void resultValidChanged();

protected:
    explicit DigestObject(QObject *parent = nullptr);

    // Whether everything but the data is set for a digest.
    virtual bool canCompute() const = 0;
    // The raw digest of the data's bytes.
    virtual QByteArray digest(const QByteArray &bytes) const = 0;

    void compute();
    void clearData();
    void setResult(const QByteArray &result, bool valid);
    // Reports a refused value: a warning on the QML channel, the error set and no valid result.
    void refuse(const QString &error);

private:
    void watchDataObject();
    void onDataObjectDestroyed();

    QVariant m_data;
    QMetaObject::Connection m_dataObjectConnection;
    QByteArray m_result;
    QString m_error;
    bool m_hexOutput = true;
    bool m_resultValid = false;
};
