#pragma once

#include "DocumentDialogPrivate.h"

#include <QObject>

#include <memory>

// The QML type "DocumentDialog": lets the user pick one document and hands the app a local path for it.
// One open() ends in one accepted() or rejected().
class DocumentDialog : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool supported READ supported CONSTANT)

public:
    enum DocumentDialogErrorStatus {
        DocumentDialogCancelledByUser = 0,
        DocumentDialogPermissionDenied = 1,
        DocumentDialogNotSupported = 2,
        DocumentDialogFileReadError = 3,
    };
    Q_ENUM(DocumentDialogErrorStatus)

    explicit DocumentDialog(QObject *parent = nullptr);
    ~DocumentDialog() override;

    virtual bool supported() const;

    Q_INVOKABLE void open();

signals:
    void accepted(const QString &filePath);
    void rejected(DocumentDialog::DocumentDialogErrorStatus status);

private slots:
    void onRejected(DocumentDialogPrivate::ErrorStatus status);

private:
    // Owned, and gone before the dialog's QObject part: a result that arrives after that reaches nothing.
    std::unique_ptr<DocumentDialogPrivate> m_controller;
};
