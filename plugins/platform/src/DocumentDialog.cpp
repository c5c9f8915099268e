/*
 * Forwards open() and supported() to a controller obtained from the factory, and relays the
 * controller's result signals as the dialog's own.
 */
#include "DocumentDialog.h"

#include "DocumentDialogFactory.h"

DocumentDialog::DocumentDialog(QObject *parent)
    : QObject(parent)
    , m_controller(DocumentDialogFactory::getDocumentDialogController())
{
    // Delivered queued and by name to a connection made by name.
    static const int registered = qRegisterMetaType<DocumentDialogErrorStatus>();
    Q_UNUSED(registered)
    connect(m_controller.get(), &DocumentDialogPrivate::accepted, this, &DocumentDialog::accepted);
    connect(m_controller.get(), &DocumentDialogPrivate::rejected, this, &DocumentDialog::onRejected);
}

DocumentDialog::~DocumentDialog() = default;

bool DocumentDialog::supported() const
{
    return m_controller->supported();
}

void DocumentDialog::open()
{
    m_controller->open();
}

void DocumentDialog::onRejected(DocumentDialogPrivate::ErrorStatus status)
{
    // The cast keeps the number, so both enums must agree value by value: 1 reaches QML as
    // DocumentDialogPermissionDenied.
    emit rejected(static_cast<DocumentDialogErrorStatus>(status));
}
