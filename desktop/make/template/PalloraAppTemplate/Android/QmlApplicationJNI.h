#pragma once

#include <jni.h>

// The activity's natives, bound by name.
extern "C" {
JNIEXPORT void JNICALL Java_com_terrik_corvala_QmlApplicationActivity_consoleLog(JNIEnv *env, jclass, jstring text);
JNIEXPORT void JNICALL Java_com_terrik_corvala_QmlApplicationActivity_openUrl(JNIEnv *env, jclass, jstring url);
}
