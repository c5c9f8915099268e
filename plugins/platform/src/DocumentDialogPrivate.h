/*
 * Sets the contract of the document pickers: open() starts a pick, and its outcome arrives as
 * accepted or rejected. On the desktop that signal comes before open() returns, so connect first.
 */
#pragma once

#include <QObject>

// A platform's document picker behind DocumentDialog.
class DocumentDialogPrivate : public QObject
{
    Q_OBJECT

public:
    enum ErrorStatus {
        DocumentDialogCancelledByUser = 0,
        DocumentDialogPermissionDenied = 1,
        DocumentDialogNotSupported = 2,
        DocumentDialogFileReadError = 3,
    };
    Q_ENUM(ErrorStatus)

    explicit DocumentDialogPrivate(QObject *parent = nullptr);

    virtual bool supported() const = 0;
    virtual void open() = 0;

signals:
    void accepted(const QString &filePath);
    void rejected(DocumentDialogPrivate::ErrorStatus status);
};
