#include "DocumentDialogPrivate.h"

DocumentDialogPrivate::DocumentDialogPrivate(QObject *parent)
    : QObject(parent)
{
    // The Android picker's result arrives on the Android UI thread: it reaches the dialog queued.
    static const int registered = qRegisterMetaType<ErrorStatus>();
    Q_UNUSED(registered)
}
