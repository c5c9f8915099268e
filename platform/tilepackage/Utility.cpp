/*
 * Moves bytes between local files and memory and turns them into JSON objects or XML documents
 * and, for JSON, back. The readers that take a path chain readFile with the matching parser, so a
 * file that cannot be read reaches the parser as empty bytes and comes out as an empty result.
 * Nothing is kept between calls.
 */
#include "Utility.h"

#include "XmlEntityBound.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// The top-level object of a JSON text, or nothing (logged) when the text holds no object.
bool parseJsonDocument(const QByteArray &bytes, QJsonObject *object, const char *function)
{
    // readFile gives empty bytes for a missing file, so this case fails without a parse error in
    // the log.
    if (bytes.isEmpty())
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A top-level array is valid JSON but is refused too; its log line then shows error code 0.
    if (document.isObject()) {
        *object = document.object();
        return true;
    }
    qDebug() << function << "Error" << int(error.error) << "Offset" << error.offset << error.errorString();
    return false;
}

} // namespace

QVariantMap Utility::parseJson(const QByteArray &bytes)
{
    QJsonObject object;
    if (!parseJsonDocument(bytes, &object, Q_FUNC_INFO))
        return QVariantMap();
    return object.toVariantMap();
}

QJsonObject Utility::parseJsonObject(const QByteArray &bytes)
{
    QJsonObject object;
    parseJsonDocument(bytes, &object, Q_FUNC_INFO);
    return object;
}

QDomDocument Utility::parseXml(const QByteArray &bytes)
{
    // The check sees the raw bytes before QDomDocument does, and a non-empty answer is the reason
    // to refuse them.
    const QString refusal = XmlEntityBound::check(bytes);
    if (!refusal.isEmpty()) {
        qWarning() << Q_FUNC_INFO << refusal;
        return QDomDocument();
    }
    QDomDocument document(QStringLiteral("xml"));
    QString message;
    int line = 0;
    int column = 0;
    // With namespace processing off, a tag written a:b keeps its prefix as part of its name.
    if (document.setContent(bytes, false, &message, &line, &column))
        return document;
    qDebug() << Q_FUNC_INFO << message << "Line:" << line << "Column:" << column;
    // The named document above is not null even without content, so a new one is returned for
    // isNull() to report the failure.
    return QDomDocument();
}

QByteArray Utility::readFile(const QString &path, int size)
{
    if (!QFileInfo::exists(path))
        return QByteArray();
    QFile file(path);
    if (size < 0)
        size = int(QFileInfo(path).size());
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical() << Q_FUNC_INFO << "Error opening:" << path;
        return QByteArray();
    }
    // A regular file holds no more than its size: asking for more than that fails without allocating it.
    const qint64 available = file.isSequential() ? qint64(size) : qMin(qint64(size), file.size());
    const QByteArray bytes = file.read(available);
    // Asked for 100 bytes of a 40-byte file, the read is limited to 40 and the mismatch gives an
    // empty array, not a short one.
    if (bytes.size() != size) {
        qCritical() << Q_FUNC_INFO << "Error reading:" << path << size;
        return QByteArray();
    }
    return bytes;
}

QVariantMap Utility::readJson(const QString &path)
{
    return parseJson(readFile(path, -1));
}

QJsonObject Utility::readJsonObject(const QString &path)
{
    return parseJsonObject(readFile(path, -1));
}

QDomDocument Utility::readXml(const QString &path)
{
    return parseXml(readFile(path, -1));
}

bool Utility::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opening already truncates, so a write that fails later has lost the old content.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 written = file.write(bytes);
    // QFile buffers: a full disk shows only when the buffer is written out.
    const bool flushed = file.flush();
    file.close();
    // A failed write gives -1, which is below even the size 0 of an empty array.
    return flushed && written >= bytes.size();
}

bool Utility::writeJson(const QString &path, const QVariantMap &map)
{
    return writeFile(path, QJsonDocument::fromVariant(QVariant(map)).toJson(QJsonDocument::Indented));
}

bool Utility::writeJsonObject(const QString &path, const QJsonObject &object)
{
    return writeFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}
