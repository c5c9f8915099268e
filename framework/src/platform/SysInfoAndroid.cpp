/*
 * Answers through JNI: model and manufacturer are static string fields of the Build class, while
 * the family is worked out from the display metrics reached through the current activity.
 */
#include "SysInfoAndroid.h"

#include "AndroidStandIn.h"

#include <cmath>

using PalloraAndroid::JniObject;

QString SysInfoAndroid::model() const
{
    return JniObject::getStaticObjectField("android/os/Build", "MODEL", "Ljava/lang/String;").toString();
}

QString SysInfoAndroid::manufacturer() const
{
    return JniObject::getStaticObjectField("android/os/Build", "MANUFACTURER", "Ljava/lang/String;")
        .toString();
}

QString SysInfoAndroid::family() const
{
    const JniObject activity = JniObject::callStaticObjectMethod(
        "org/qtproject/qt5/android/QtNative", "activity", "()Landroid/app/Activity;");
    const JniObject metrics = activity.callObjectMethod("getResources", "()Landroid/content/res/Resources;")
                                  .callObjectMethod("getDisplayMetrics", "()Landroid/util/DisplayMetrics;");
    const int densityDpi = metrics.getField<int>("densityDpi");
    // This also keeps the divisions below from dividing by zero.
    if (densityDpi <= 0)
        return QStringLiteral("phone");

    // Whole inches: the remainders are dropped before the diagonal is taken.
    const int widthInches = metrics.getField<int>("widthPixels") / densityDpi;
    const int heightInches = metrics.getField<int>("heightPixels") / densityDpi;
    // For example, 1200 by 1920 pixels at 320 dpi count as 3 by 6 inches, a diagonal of about 6.7
    // and so a phone; 1600 by 2560 give 5 by 8, about 9.4, a tablet.
    const double diagonal = std::sqrt(double(widthInches * widthInches + heightInches * heightInches));
    return diagonal >= 7 ? QStringLiteral("tablet") : QStringLiteral("phone");
}
