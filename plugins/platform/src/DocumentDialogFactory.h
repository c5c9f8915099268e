#pragma once

class DocumentDialogPrivate;

class DocumentDialogFactory
{
public:
    // A new picker of the platform, without parent; the caller owns it.
    static DocumentDialogPrivate *getDocumentDialogController();
};
