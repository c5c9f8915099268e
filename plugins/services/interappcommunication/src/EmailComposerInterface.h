#pragma once

#include "ReasonType.h"

#include <QQuickItem>
#include <QVariantMap>

class EmailComposerInterface : public QQuickItem
{
    Q_OBJECT

public:
    using QQuickItem::QQuickItem;

    // The e-mail as EmailComposer gathers it: "to", "cc", "bcc", "subject", "body", "attachments", "html".
    virtual void show(const QVariantMap &map) = 0;

signals:
    void composeError(ReasonType::Reason reason);

protected:
    // A text or a list of texts as a list; anything else (invalid, missing) as an empty one.
    static QStringList textList(const QVariant &value);
    // The attachments that name an existing file, or a local file URL (existing or not) as its path;
    // every other entry is reported and left out.
    QStringList keptAttachments(const QVariant &attachments);
    // Warns on this object and reports the reason.
    void reportComposeError(const QString &errorMessage, ReasonType::Reason reason);
};
