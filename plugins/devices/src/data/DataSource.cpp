#include "DataSource.h"

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{ }

DataSource::~DataSource()
{
    disconnectSignals(m_sourceObject);
    QObject::disconnect(m_destroyedConnection);
}

bool DataSource::isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.userType() == QMetaType::Nullptr;
}

QObject *DataSource::objectOf(const QVariant &value)
{
    if (isNullValue(value))
        return nullptr;
    // Pointers to QObject classes and QObject* alike; anything else through its conversion.
    return value.value<QObject *>();
}

void DataSource::connectSignals(QObject *object)
{
    if (!object)
        return;
    connect(object, SIGNAL(readDataChanged()), this, SLOT(onReadDataChanged()));
    connect(object, SIGNAL(errorChanged()), this, SLOT(onErrorChanged()));
    connect(object, SIGNAL(dataReceived(QVariant)), this, SLOT(onDataReceived(QVariant)));
    connect(object, SIGNAL(datagramReceived(QVariant, QString, quint16)), this,
        SLOT(onDataReceived(QVariant, QString, quint16)));
}

void DataSource::disconnectSignals(QObject *object)
{
    if (!object)
        return;
    disconnectSignal(object, SIGNAL(readDataChanged()), SLOT(onReadDataChanged()));
    disconnectSignal(object, SIGNAL(errorChanged()), SLOT(onErrorChanged()));
    disconnectSignal(object, SIGNAL(dataReceived(QVariant)), SLOT(onDataReceived(QVariant)));
    disconnectSignal(object, SIGNAL(datagramReceived(QVariant, QString, quint16)),
        SLOT(onDataReceived(QVariant, QString, quint16)));
}

void DataSource::disconnectSignal(QObject *object, const char *signal, const char *method)
{
    // A signal the object lacks was never connected; asking Qt would only warn again.
    if (object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1).constData()) >= 0)
        disconnect(object, signal, this, method);
}

void DataSource::holdSource(const QVariant &value, QObject *object)
{
    QObject::disconnect(m_destroyedConnection);
    m_sourceObject = object;
    m_source = object ? value : QVariant();
    if (object)
        m_destroyedConnection = connect(object, &QObject::destroyed, this, &DataSource::sourceDestroyed);
}

void DataSource::sourceDestroyed()
{
    // A gone object is an absent source; `source` must not hand it out any more.
    m_sourceObject = nullptr;
    m_source = QVariant();
    emit sourceChanged();
}

void DataSource::setSource(const QVariant &value)
{
    disconnectSignals(m_sourceObject);
    if (isNullValue(value)) {
        holdSource(QVariant(), nullptr);
        return;
    }
    // A value that holds no object clears the source as well, rather than keeping an object that no
    // longer feeds `receivedData`.
    QObject *object = objectOf(value);
    connectSignals(object);
    holdSource(value, object);
    emit sourceChanged();
}

void DataSource::onReadDataChanged()
{
    if (!m_sourceObject)
        return;
    m_receivedData = m_sourceObject->property("readData").toString().trimmed();
    emit receivedDataChanged();
}

void DataSource::onDataReceived(const QVariant &data, const QString &address, quint16 port)
{
    Q_UNUSED(address)
    Q_UNUSED(port)
    if (!m_sourceObject || !data.isValid())
        return;
    m_receivedData = data.toString().trimmed();
    emit receivedDataChanged();
}

void DataSource::onErrorChanged()
{
    m_receivedData = QString();
}

bool DataSource::writeToSource(const QString &text)
{
    // A source without `writeData` (a socket) takes nothing; it must not gain a dynamic property.
    if (!m_sourceObject || m_sourceObject->metaObject()->indexOfProperty("writeData") < 0)
        return false;
    return m_sourceObject->setProperty("writeData", text);
}

void DataSource::setSendData(const QString &text)
{
    m_sendData = text;
    if (!m_sourceObject)
        return;
    writeToSource(text + m_endOfLine);
    emit sendDataChanged();
}

void DataSource::setEndOfLine(const QString &endOfLine)
{
    m_endOfLine = QString::fromUtf8(endOfLine.toLocal8Bit());
    emit endOfLineChanged();
}
