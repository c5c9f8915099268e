/*
 * Receives the Java activity's native calls and converts their strings to Qt's: a log text goes to
 * the debug output, a link to the running application object or, when there is none yet, to its
 * static pending slot.
 */
#include "QmlApplicationJNI.h"

#include "../QmlApplication.h"

#include <QAndroidJniObject>
#include <QDebug>

namespace {

QString jniText(jstring text)
{
    return QAndroidJniObject(text).toString();
}

} // namespace

JNIEXPORT void JNICALL Java_com_terrik_corvala_QmlApplicationActivity_consoleLog(JNIEnv *, jclass, jstring text)
{
    qDebug() << "JNI:" << jniText(text);
}

JNIEXPORT void JNICALL Java_com_terrik_corvala_QmlApplicationActivity_openUrl(JNIEnv *, jclass, jstring url)
{
    const QUrl link(jniText(url));
    // Before the application object exists the link waits until initialize().
    if (auto app = qobject_cast<QmlApplication *>(QCoreApplication::instance()))
        app->openUrl(link);
    else
        QmlApplication::setOpenUrl(link);
}
