/*
 * Turns the loosely typed values of the e-mail map into lists of texts and sorts out its
 * attachments for the back-ends deriving from this class. A dropped attachment is logged and
 * reported through composeError, and the loop goes on with the next entry.
 */
#include "EmailComposerInterface.h"

#include <QFileInfo>
#include <QQmlInfo>
#include <QUrl>

QStringList EmailComposerInterface::textList(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // A plain string is kept out of the list branch, so one address becomes a list of one.
    if (value.canConvert<QVariantList>() && value.userType() != QMetaType::QString) {
        QStringList texts;
        const QVariantList entries = value.toList();
        for (const QVariant &entry : entries)
            texts << entry.toString();
        return texts;
    }
    return { value.toString() };
}

QStringList EmailComposerInterface::keptAttachments(const QVariant &attachments)
{
    QStringList kept;
    const QStringList entries = textList(attachments);
    for (const QString &entry : entries) {
        const QUrl url(entry, QUrl::TolerantMode);
        const QString localPath = url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
        const QFileInfo file(entry);
        // Order matters: a folder fails here, and as a plain path has no URL path to fall back on.
        if (!entry.isEmpty() && file.exists() && !file.isDir())
            kept << entry;
        else if (!localPath.isEmpty())
            kept << localPath;
        else
            reportComposeError(QStringLiteral("File not found ") + entry, ReasonType::AttachmentFileNotFound);
    }
    return kept;
}

void EmailComposerInterface::reportComposeError(const QString &errorMessage, ReasonType::Reason reason)
{
    qmlWarning(this) << errorMessage;
    emit composeError(reason);
}
