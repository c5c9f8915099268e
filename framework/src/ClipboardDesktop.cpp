/*
 * Shares text or a URL on the desktop by putting it on the system clipboard; without a clipboard
 * nothing is shared.
 */
#include "ClipboardDesktop.h"

#include "Clipboard.h"
#include "FrameworkLogging.h"

#include <QClipboard>
#include <QMimeData>

ClipboardDesktop::ClipboardDesktop(QObject *parent)
    : ClipboardInterface(parent)
{ }

void ClipboardDesktop::shareText(const QString &text)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << text;
    if (QClipboard *clipboard = Clipboard::systemClipboard())
        clipboard->setText(text);
}

void ClipboardDesktop::shareURL(const QUrl &url)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << url;
    QClipboard *clipboard = Clipboard::systemClipboard();
    if (!clipboard)
        return;
    auto mimeData = new QMimeData;
    // Both forms are set, so programs that accept only plain text can paste the link too.
    mimeData->setUrls({ url });
    mimeData->setText(url.toString());
    clipboard->setMimeData(mimeData);
}
