/*
 * Looks up the clipboard for code that may run without a GUI.
 */
#include "ClipboardInterface.h"

#include "FrameworkLogging.h"

#include <QClipboard>
#include <QGuiApplication>

ClipboardInterface::ClipboardInterface(QObject *parent)
    : QObject(parent)
{ }

QClipboard *ClipboardInterface::systemClipboard()
{
    // The cast fails for a plain QCoreApplication and for no application at all, so
    // QGuiApplication::clipboard() isn't reached there.
    QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
    if (!clipboard)
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "Null clipboard";
    return clipboard;
}
