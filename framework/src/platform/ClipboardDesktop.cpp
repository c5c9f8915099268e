/*
 * Sharing replaces the system clipboard's content unless it already holds the same text or link.
 */
#include "ClipboardDesktop.h"

#include "FrameworkLogging.h"

#include <QClipboard>
#include <QMimeData>

ClipboardDesktop::ClipboardDesktop(QObject *parent)
    : ClipboardInterface(parent)
{ }

void ClipboardDesktop::shareText(const QString &text)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << text;
    QClipboard *clipboard = systemClipboard();
    // Already there (sharing what the clipboard holds): keep the other formats that came with it.
    if (!clipboard || clipboard->text() == text)
        return;
    clipboard->setText(text);
}

void ClipboardDesktop::shareURL(const QUrl &url)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << url;
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return;
    const QMimeData *current = clipboard->mimeData();
    // value(0) gives an empty URL for an empty list instead of failing; just the first link is
    // compared.
    if (current && current->hasUrls() && current->urls().value(0) == url)
        return;
    auto mimeData = new QMimeData;
    mimeData->setUrls({ url });
    // Apps that paste only text get the link through this format.
    mimeData->setText(url.toString());
    // The clipboard takes ownership of the data object.
    clipboard->setMimeData(mimeData);
}
