#pragma once

#include "DocumentDialogPrivate.h"

// The picker of the Windows store and of the desktop: Qt's file dialog. The dialog is a widget, so it
// needs a widgets application; elsewhere the picker is not supported.
class DocumentDialogUWP : public DocumentDialogPrivate
{
    Q_OBJECT

public:
    explicit DocumentDialogUWP(QObject *parent = nullptr);

    bool supported() const override;
    // Returns once the file dialog is closed.
    void open() override;
};
