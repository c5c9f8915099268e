/*
 * Declares the QML item that describes an e-mail and asks for it to be opened. The properties are
 * only stored when set; nothing is checked or sent until show() reads them all. Whatever goes
 * wrong is reported through composeError(), since show() itself returns nothing.
 */
#pragma once

#include "ReasonType.h"

#include <QJSValue>
#include <QQuickItem>

class EmailComposerInterface;

// A prepared e-mail that show() hands to the device's mail program.
class EmailComposer : public QQuickItem
{
    Q_OBJECT
    // A text or a list of texts; undefined at start.
    Q_PROPERTY(QJSValue to READ to WRITE setToFunction)
    Q_PROPERTY(QJSValue cc READ cc WRITE setCcFunction)
    Q_PROPERTY(QJSValue bcc READ bcc WRITE setBccFunction)
    Q_PROPERTY(QString subject READ subject WRITE setSubject)
    Q_PROPERTY(QString body READ body WRITE setBody)
    // A path or file URL, or a list of them.
    Q_PROPERTY(QJSValue attachments READ attachments WRITE setAttachmentFunction)
    Q_PROPERTY(bool html READ html WRITE setHtml)

public:
    // QML sees these numbers, and onComposeError() relies on their order: InValidAttachment must
    // stay the first and SaveFailed the last of the range it passes on.
    enum Reason {
        InValidAttachment = 0,
        AttachmentFileNotFound = 1,
        MailClientOpenFailed = 2,
        MailServiceNotConfigured = 3,
        PlatformNotSupported = 4,
        SendFailed = 5,
        SaveFailed = 6,
        Cancelled = 7,
    };
    Q_ENUM(Reason)

    explicit EmailComposer(QQuickItem *parent = nullptr);

    // The recipients are kept as the raw script values, so a single text and a list are both
    // accepted here; show() converts them to variants and leaves their reading to the back-end.
    QJSValue to() const { return m_to; }
    void setToFunction(const QJSValue &to) { m_to = to; }
    QJSValue cc() const { return m_cc; }
    void setCcFunction(const QJSValue &cc) { m_cc = cc; }
    QJSValue bcc() const { return m_bcc; }
    void setBccFunction(const QJSValue &bcc) { m_bcc = bcc; }
    QString subject() const { return m_subject; }
    void setSubject(const QString &subject);
    QString body() const { return m_body; }
    void setBody(const QString &body);
    QJSValue attachments() const { return m_attachments; }
    void setAttachmentFunction(const QJSValue &attachments) { m_attachments = attachments; }
    bool html() const { return m_html; }
    void setHtml(bool html);

    Q_INVOKABLE void show();

    void componentComplete() override;

signals:
    void composeError(EmailComposer::Reason reason);

private slots:
    void onComposeError(ReasonType::Reason reason);

private:
    // Undefined rather than an empty text, so QML can tell a field that was never set.
    QJSValue m_to = QJSValue(QJSValue::UndefinedValue);
    QJSValue m_cc = QJSValue(QJSValue::UndefinedValue);
    QJSValue m_bcc = QJSValue(QJSValue::UndefinedValue);
    QString m_subject;
    QString m_body;
    QJSValue m_attachments = QJSValue(QJSValue::UndefinedValue);
    bool m_html = false;
    // This composer's own back-end, gone with it.
    EmailComposerInterface *m_backend = nullptr;
};
