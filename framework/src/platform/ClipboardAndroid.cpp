/*
 * Shares by handing text to a static Java method of the app's activity; a link takes the same path
 * as plain text.
 */
#include "ClipboardAndroid.h"

#include "AndroidStandIn.h"
#include "FrameworkLogging.h"
#include "UIStrings.h"

ClipboardAndroid::ClipboardAndroid(QObject *parent)
    : ClipboardInterface(parent)
{ }

void ClipboardAndroid::shareText(const QString &text)
{
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << text;
    // The signature must match the Java method exactly: two strings in, nothing back.
    PalloraAndroid::JniObject::callStaticMethod<void>("com/terrik/corvala/QmlApplicationActivity", "share",
        "(Ljava/lang/String;Ljava/lang/String;)V", PalloraAndroid::JniObject::fromString(text),
        PalloraAndroid::JniObject::fromString(UIStrings::SHARE_VIA));
}

void ClipboardAndroid::shareURL(const QUrl &url)
{
    shareText(url.toString());
}
