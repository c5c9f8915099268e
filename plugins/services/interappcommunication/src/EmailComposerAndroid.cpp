/*
 * Turns the map from the composer into one static call on the Java activity. The recipient and
 * attachment lists cross as single comma-joined strings, and errors found on the way go out
 * through reportComposeError().
 */
#include "EmailComposerAndroid.h"

#include "JniObject.h"

using PalloraAndroid::JniObject;

EmailComposerAndroid::EmailComposerAndroid(QQuickItem *parent)
    : EmailComposerInterface(parent)
{ }

void EmailComposerAndroid::show(const QVariantMap &map)
{
    const QStringList to = textList(map.value(QStringLiteral("to")));
    const QStringList cc = textList(map.value(QStringLiteral("cc")));
    const QStringList bcc = textList(map.value(QStringLiteral("bcc")));
    QStringList attachments;
    const QStringList kept = keptAttachments(map.value(QStringLiteral("attachments")));
    for (const QString &path : kept) {
        // The Java side splits the joined list at ",": a path holding one would become two wrong ones.
        if (path.contains(QLatin1Char(','))) {
            // A refused path is reported and left out, but the mail is still opened with the
            // others: of "a.txt" and "b,c.txt" only "a.txt" is passed on.
            onComposeError(QStringLiteral("Invalid attachment ") + path, ReasonType::InValidAttachment);
            continue;
        }
        attachments << path;
    }
    const QString comma = QStringLiteral(",");
    // The signature must match the arguments in number and order: six strings (to, cc, bcc,
    // subject, body, attachments) and the html flag as a boolean.
    JniObject::callStaticMethod<void>("com/terrik/corvala/QmlApplicationActivity", "show",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;Z)V",
        JniObject::fromString(to.join(comma)), JniObject::fromString(cc.join(comma)),
        JniObject::fromString(bcc.join(comma)),
        JniObject::fromString(map.value(QStringLiteral("subject")).toString()),
        JniObject::fromString(map.value(QStringLiteral("body")).toString()),
        JniObject::fromString(attachments.join(comma)), map.value(QStringLiteral("html")).toBool());
}

void EmailComposerAndroid::onComposeError(QString errorMessage, ReasonType::Reason reason)
{
    reportComposeError(errorMessage, reason);
}
