/*
 * Reads a resource collection into a DOM tree, appends entries for a folder tree to its first
 * qresource element and writes the result back over the same file. load() has to succeed first,
 * since it supplies the document and the file name that the other steps work on. Entries are
 * appended without a look at those already there, so adding the same folder again lists its files
 * again.
 */
#include "ResourceFile.h"

#include "PallbuildLogging.h"
#include "XmlEntityBound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ResourceFile::ResourceFile(QObject *parent)
    : QObject(parent)
{ }

bool ResourceFile::load(const QString &fileName)
{
    m_fileName = fileName;
    m_errorString.clear();
    if (fileName.isEmpty()) {
        m_errorString = tr("The Resource file name is empty.");
        return false;
    }

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = file.errorString();
        return false;
    }

    const QByteArray xml = file.readAll();
    // This check comes before setContent(), so a text it refuses never reaches the parser.
    const QString refusal = XmlEntityBound::check(xml);
    if (!refusal.isEmpty()) {
        m_errorString = tr("XML error: %1").arg(refusal);
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    // Parsing goes into a local document, so a file that fails to parse leaves m_document as it
    // was.
    QDomDocument document;
    if (!document.setContent(xml, &message, &line, &column)) {
        m_errorString = tr("XML error on line %1, col %2: %3").arg(line).arg(column).arg(message);
        return false;
    }
    m_document = document;
    return true;
}

bool ResourceFile::addFolder(const QString &folder)
{
    qCDebug(PALLBUILD_CORE) << Q_FUNC_INFO << folder;
    m_errorString.clear();

    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        m_errorString = folder + QStringLiteral(" does not exist");
        return false;
    }

    const QDomElement rcc = m_document.firstChildElement(QStringLiteral("RCC"));
    if (rcc.isNull()) {
        m_errorString = tr("The <RCC> root element is missing.");
        return false;
    }
    // A QDomElement is a handle to shared node data: appending through this copy changes
    // m_document itself.
    QDomElement qresource = rcc.firstChildElement(QStringLiteral("qresource"));
    if (qresource.isNull()) {
        m_errorString = tr("The <qresource> element is missing.");
        return false;
    }

    // Entries are relative to the collection's own folder, where rcc looks them up: for
    // /app/qml.qrc, the file /app/qml/main.qml is listed as qml/main.qml.
    const QFileInfo collection(m_fileName);
    addFiles(dir, collection.absoluteDir(), collection.fileName(), qresource);
    // Saved once for the whole tree: a save per subfolder rewrote the growing list each time.
    return save();
}

void ResourceFile::addFiles(
    const QDir &dir, const QDir &base, const QString &collectionName, QDomElement &qresource)
{
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : files) {
        // Keeps the collection from listing itself. Only the name is compared, so a file of that
        // name in a subfolder is left out too.
        if (info.fileName() == collectionName)
            continue;
        QDomElement element = m_document.createElement(QStringLiteral("file"));
        element.appendChild(m_document.createTextNode(base.relativeFilePath(info.absoluteFilePath())));
        qresource.appendChild(element);
    }

    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : folders) {
        // A linked folder may lead back up the tree.
        if (!info.isSymLink()) {
            qCDebug(PALLBUILD_CORE) << Q_FUNC_INFO << info.absoluteFilePath();
            addFiles(QDir(info.absoluteFilePath()), base, collectionName, qresource);
        }
    }
}

bool ResourceFile::save()
{
    m_errorString.clear();
    // The text is built before the file is opened, because Truncate discards the old contents at
    // that moment.
    const QByteArray contents = m_document.toByteArray(1);
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_errorString = file.errorString();
        return false;
    }
    if (file.write(contents) != contents.size()) {
        m_errorString = file.errorString();
        return false;
    }
    return true;
}
