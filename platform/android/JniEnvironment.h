#pragma once

#include "JniObject.h"

#include <QVariant>

// What a library's JNI_OnLoad is handed when the Java side loads it: the Java VM, its environment with
// the class lookup, and the registration of native methods on a Java class.
namespace PalloraAndroid {

constexpr int JniOk = 0;
constexpr int JniError = -1;
constexpr int JniVersion1_4 = 0x00010004;
constexpr int JniVersion1_6 = 0x00010006;

// A native method as Java calls it: the object (null for a static native) and the Java arguments, in
// the order of its signature (long as qint64, int as int, references as JniObject).
using NativeFunction = QVariant (*)(const JniObject &self, const QVariantList &arguments);

struct JniNativeMethod
{
    const char *name;
    const char *signature;
    NativeFunction function;
};

class JniEnvironment
{
public:
    // Qt's class lookup through the app's class loader: whether the Java side has the class.
    bool findClass(const char *className) const;
    // Registers the methods on the class, in order; false (nothing registered) when it has no such class.
    bool registerNatives(const char *className, const JniNativeMethod *methods, int count);
};

class JavaVM
{
public:
    // The calling thread's environment for that JNI version; JniOk, or JniError when there is none.
    int getEnv(JniEnvironment **environment, int version);
};

// The signature of the function a library exports as "JNI_OnLoad".
using JniOnLoad = int (*)(JavaVM *vm, void *reserved);

} // namespace PalloraAndroid
