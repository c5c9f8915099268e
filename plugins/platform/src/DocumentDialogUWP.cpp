/*
 * Runs Qt's modal file dialog inside open() and reports the outcome before returning: accepted
 * with the chosen path, or rejected when there is no widgets application or no choice.
 */
#include "DocumentDialogUWP.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

DocumentDialogUWP::DocumentDialogUWP(QObject *parent)
    : DocumentDialogPrivate(parent)
{ }

bool DocumentDialogUWP::supported() const
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void DocumentDialogUWP::open()
{
    if (!supported()) {
        qWarning()
            << "Platform not supported. The document dialog needs a widgets application (QApplication).";
        emit rejected(DocumentDialogNotSupported);
        return;
    }

    // The dialog runs its own event loop, in which the app may destroy this picker.
    QPointer<DocumentDialogUWP> self(this);
    const QString path = QFileDialog::getOpenFileName(nullptr,
        QCoreApplication::translate("DocumentDialogUWP", "Choose File"), QDir::homePath(),
        QCoreApplication::translate("DocumentDialogUWP", "All Files (*)"));
    // Null once this picker has been destroyed during the dialog: emitting would then touch a
    // deleted object, so the pick ends without a signal.
    if (!self)
        return;
    if (path.isEmpty())
        emit rejected(DocumentDialogCancelledByUser);
    else
        emit accepted(path);
}
