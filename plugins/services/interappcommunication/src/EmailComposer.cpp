/*
 * Collects the parts of an e-mail from QML and, on show(), passes them as one map to the back-end
 * chosen for the platform. Errors come back through onComposeError(), which turns them into this
 * class's own reasons.
 */
#include "EmailComposer.h"

#include "EmailComposerInterface.h"
#include "EmailComposerPlatform.h"

EmailComposer::EmailComposer(QQuickItem *parent)
    : QQuickItem(parent)
    , m_backend(EmailComposerPlatform::getPlatform())
{
    // Makes the composer the owner, so the back-end is deleted with it.
    m_backend->setParent(this);
    connect(m_backend, &EmailComposerInterface::composeError, this, &EmailComposer::onComposeError);
}

void EmailComposer::setSubject(const QString &subject)
{
    if (subject != m_subject)
        m_subject = subject;
}

void EmailComposer::setBody(const QString &body)
{
    if (body != m_body)
        m_body = body;
}

void EmailComposer::setHtml(bool html)
{
    if (html != m_html)
        m_html = html;
}

void EmailComposer::show()
{
    QVariantMap map;
    map.insert(QStringLiteral("to"), m_to.toVariant());
    map.insert(QStringLiteral("cc"), m_cc.toVariant());
    map.insert(QStringLiteral("bcc"), m_bcc.toVariant());
    map.insert(QStringLiteral("subject"), m_subject);
    map.insert(QStringLiteral("body"), m_body);
    map.insert(QStringLiteral("attachments"), m_attachments.toVariant());
    map.insert(QStringLiteral("html"), m_html);
    m_backend->show(map);
}

void EmailComposer::componentComplete()
{
    QQuickItem::componentComplete();
}

void EmailComposer::onComposeError(ReasonType::Reason reason)
{
    const int value = int(reason);
    // Reasons 0 to 6 pass with their value; anything outside, say 9, becomes Cancelled, so QML
    // never sees a number outside the enum.
    emit composeError(value >= InValidAttachment && value <= SaveFailed ? Reason(value) : Cancelled);
}
