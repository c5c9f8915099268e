#include "NmeaSource.h"

#include "DevicesLogging.h"
#include "PermissionUtility.h"

#include <QDir>
#include <QFile>
#include <QJSValue>
#include <QTextCodec>
#include <QTextStream>
#include <QUuid>

namespace {

// A sentence has at most 82 characters; a longer piece without a line feed is noise.
constexpr int kMaxPendingBytes = 4096;

QByteArray sentenceChecksum(const QByteArray &body)
{
    quint8 sum = 0;
    for (const char c : body)
        sum ^= quint8(c);
    return QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

} // namespace

NmeaSource::NmeaSource(QObject *parent)
    : DataSource(parent)
{ }

NmeaSource::~NmeaSource()
{
    disconnectSignals(sourceObject());
    if (m_logFile && m_logFile->isOpen())
        m_logFile->close();
}

void NmeaSource::connectSignals(QObject *object)
{
    if (!object)
        return;
    connect(object, SIGNAL(readDataChanged()), this, SLOT(onReadDataChanged()));
    connect(object, SIGNAL(errorChanged()), this, SLOT(onErrorChanged()));
    connect(object, SIGNAL(dataReceived(QVariant)), this, SLOT(onDataReceived(QVariant)));
    connect(object, SIGNAL(datagramReceived(QVariant, QString, quint16)), this,
        SLOT(onDatagramReceived(QVariant, QString, quint16)));
}

void NmeaSource::disconnectSignals(QObject *object)
{
    if (!object)
        return;
    disconnectSignal(object, SIGNAL(readDataChanged()), SLOT(onReadDataChanged()));
    disconnectSignal(object, SIGNAL(errorChanged()), SLOT(onErrorChanged()));
    disconnectSignal(object, SIGNAL(dataReceived(QVariant)), SLOT(onDataReceived(QVariant)));
    disconnectSignal(object, SIGNAL(datagramReceived(QVariant, QString, quint16)),
        SLOT(onDatagramReceived(QVariant, QString, quint16)));
}

void NmeaSource::setSource(const QVariant &value)
{
    QObject *object = objectOf(value);
    if (object == sourceObject())
        return;
    disconnectSignals(sourceObject());
    // A piece of the previous stream must not join the next one.
    m_pending.clear();
    if (object)
        connectSignals(object);
    holdSource(value, object);
    emit sourceChanged();
}

void NmeaSource::sourceDestroyed()
{
    m_pending.clear();
    DataSource::sourceDestroyed();
}

int NmeaSource::hex2int(signed char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

bool NmeaSource::checkSum(const QByteArray &sentence)
{
    const int size = sentence.size();
    quint8 sum = 0;
    int i = 1;
    for (;; ++i) {
        if (i >= size || sentence.at(i) == '\0')
            return false;
        if (sentence.at(i) == '*')
            break;
        sum ^= quint8(sentence.at(i));
    }
    if (i + 2 >= size)
        return false;
    const int stated = hex2int(sentence.at(i + 1)) * 16 + hex2int(sentence.at(i + 2));
    // Read as a signed byte, a stated checksum of 0x80 or more never matches.
    return int(sum) == int(static_cast<signed char>(stated));
}

void NmeaSource::writeLog(const QString &text)
{
    if (!m_logSentences || !m_logFile || !m_logFile->isOpen())
        return;
    QTextStream stream(m_logFile.get());
    stream.setCodec(QTextCodec::codecForName("UTF-8"));
    stream << text;
}

void NmeaSource::acceptSentence(const QString &text)
{
    m_sentence = text;
    const QByteArray bytes = text.toUtf8();
    writeLog(text);

    QList<QByteArray> fields = bytes.split(',');
    if (fields.size() < 3 || !fields.first().startsWith('$') || fields.last().size() <= 2)
        return;
    const QList<QByteArray> tail = fields.last().split('*');
    if (tail.size() != 2)
        return;
    fields.last() = tail.first();
    if (!checkSum(bytes))
        return;

    m_fields.clear();
    m_fields.reserve(fields.size());
    for (const QByteArray &field : qAsConst(fields))
        m_fields.append(field);
    emit receivedNmeaData();
}

void NmeaSource::onReadDataChanged()
{
    if (!sourceObject())
        return;
    acceptSentence(sourceObject()->property("readData").toString());
}

void NmeaSource::onDataReceived(const QVariant &data)
{
    QObject *origin = sourceObject();
    if (!origin || !data.isValid())
        return;
    // A stream may cut a sentence anywhere, or carry several: every line, line feed included, is a
    // unit, and the end without a line feed waits for the next chunk. A socket in text mode sends
    // one line per signal, which passes through unchanged.
    QByteArray buffer = m_pending;
    buffer += data.userType() == QMetaType::QByteArray ? data.toByteArray() : data.toString().toUtf8();
    const int complete = buffer.lastIndexOf('\n') + 1;
    m_pending = buffer.mid(complete);
    if (m_pending.size() > kMaxPendingBytes)
        m_pending.clear();

    int start = 0;
    while (start < complete) {
        const int end = buffer.indexOf('\n', start) + 1;
        acceptSentence(QString::fromUtf8(buffer.constData() + start, end - start));
        start = end;
        // A receiver may have changed the source meanwhile; the rest belongs to the old stream.
        if (sourceObject() != origin)
            return;
    }
}

void NmeaSource::onDatagramReceived(const QVariant &data, const QString &address, quint16 port)
{
    Q_UNUSED(address)
    Q_UNUSED(port)
    const QStringList parts = data.toString().split(QLatin1Char('\n'));
    for (const QString &part : parts)
        acceptSentence(part);
}

void NmeaSource::onErrorChanged()
{
    m_sentence = QString();
    m_fields.clear();
    m_pending.clear();
}

void NmeaSource::setSendFields(const QVariant &value)
{
    if (!sourceObject())
        return;
    m_sendFields = value;

    QVariant fields = value;
    if (fields.userType() == qMetaTypeId<QJSValue>())
        fields = fields.value<QJSValue>().toVariant();
    const int type = fields.userType();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        QString body;
        const QVariantList list = fields.toList();
        for (const QVariant &field : list)
            body += field.toString() + QLatin1Char(',');
        sendSentence(body);
    } else if (fields.canConvert<QString>()) {
        sendSentence(fields.toString());
    }
    emit sendFieldsChanged();
}

void NmeaSource::sendSentence(const QString &body)
{
    if (!sourceObject())
        return;
    const int star = body.indexOf(QLatin1Char('*'));
    const QString content = star < 0 ? body : body.left(star);
    const QString sentence = QLatin1Char('$') + content + QLatin1Char('*')
        + QString::fromLatin1(sentenceChecksum(content.toUtf8()));
    writeToSource(sentence);
}

void NmeaSource::setLogSentences(bool enabled)
{
    const bool wasLogging = m_logSentences;
    m_logSentences = enabled;
    if (!enabled) {
        if (m_logFile && m_logFile->isOpen())
            m_logFile->close();
        emit logSentencesChanged();
        return;
    }

    QString folder = QDir::tempPath();
    // Qt gives an empty path when the temporary folder does not exist. Keep to the folder it would
    // be, so that opening fails there rather than writing to the file-system root.
    if (folder.isEmpty())
        folder = QDir::cleanPath(qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")));
    const QString path = folder + QStringLiteral("/PalloraNmea")
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".log");
    qCDebug(DEVICES_NMEASOURCE) << Q_FUNC_INFO << "Log file path: " << path;
    if (m_asksStoragePermission
        && !PermissionUtility::requestPermission(PermissionUtility::WRITE_EXTERNAL_STORAGE, path))
        qCDebug(DEVICES_NMEASOURCE) << Q_FUNC_INFO << "PermissionUtility::WRITE_EXTERNAL_STORAGE"
                                    << " false";

    // Only one log file is open at a time.
    if (m_logFile && m_logFile->isOpen())
        m_logFile->close();
    m_logFile = std::make_unique<QFile>(path);
    if (!m_logFile->open(QIODevice::WriteOnly | QIODevice::Text)) {
        // Nothing would be written: say so, and do not claim to log.
        qCWarning(DEVICES_NMEASOURCE)
            << Q_FUNC_INFO << "Cannot open the sentence log" << path << ":" << m_logFile->errorString();
        m_logSentences = false;
        if (wasLogging)
            emit logSentencesChanged();
        return;
    }
    emit logSentencesChanged();
}
