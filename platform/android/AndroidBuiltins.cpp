/*
 * Builds the Java classes that are present without any set-up: constants for Activity and Intent,
 * and a working Intent object. installBuiltinClasses() writes the constants into a world's class
 * table, while constructBuiltin() makes an object when class name and constructor signature match.
 * An Intent's methods are lambdas that keep their state in the object's named fields, so setters
 * and getters meet only through equal field names.
 */
#include "AndroidWorld.h"

namespace PalloraAndroid {

namespace {

QVariant objectValue(const JniObject &object)
{
    return QVariant::fromValue(object);
}

// android.content.Intent keeps what it is given; its setters return the intent itself.
JniObject newIntent()
{
    JniObject intent = JniObject::create("android/content/Intent");
    // The field name is captured as a bare pointer, so it must outlive the intent; string literals
    // do.
    const auto setter = [](const char *field) {
        return [field](const JniObject &self, const QVariantList &arguments) {
            // self is const, so the field is set through a copy; this relies on copies of a
            // JniObject sharing their fields.
            JniObject object = self;
            object.setField(field, arguments.value(0));
            return objectValue(self);
        };
    };
    const auto getter = [](const char *field) {
        return
            [field](const JniObject &self, const QVariantList &) { return self.getField<QVariant>(field); };
    };

    intent.setMethod("setAction", "(Ljava/lang/String;)Landroid/content/Intent;", setter("action"));
    intent.setMethod("getAction", "()Ljava/lang/String;", getter("action"));
    intent.setMethod("setType", "(Ljava/lang/String;)Landroid/content/Intent;", setter("type"));
    intent.setMethod("getType", "()Ljava/lang/String;", getter("type"));
    intent.setMethod("setData", "(Landroid/net/Uri;)Landroid/content/Intent;", setter("data"));
    intent.setMethod("getData", "()Landroid/net/Uri;", getter("data"));
    intent.setMethod(
        "addFlags", "(I)Landroid/content/Intent;", [](const JniObject &self, const QVariantList &arguments) {
            JniObject object = self;
            // Flags accumulate: adding 1 and then 2 leaves 3.
            object.setField("flags", self.getField<int>("flags") | arguments.value(0).toInt());
            return objectValue(self);
        });
    intent.setMethod("getFlags", "()I", getter("flags"));
    intent.setMethod("putExtra", "(Ljava/lang/String;Z)Landroid/content/Intent;",
        [](const JniObject &self, const QVariantList &arguments) {
            // The prefix keeps an extra called "action" apart from the field behind getAction().
            const QByteArray name = "extra:" + JniObject::toObject(arguments.value(0)).toString().toUtf8();
            JniObject object = self;
            object.setField(name.constData(), arguments.value(1).toBool());
            return objectValue(self);
        });
    intent.setMethod("getBooleanExtra", "(Ljava/lang/String;Z)Z",
        [](const JniObject &self, const QVariantList &arguments) {
            const QByteArray name = "extra:" + JniObject::toObject(arguments.value(0)).toString().toUtf8();
            const QVariant value = self.getField<QVariant>(name.constData());
            // Only an extra that was never put yields the default: a stored false is still a valid
            // value, so it wins over a default of true.
            return QVariant(value.isValid() ? value.toBool() : arguments.value(1).toBool());
        });
    return intent;
}

} // namespace

void installBuiltinClasses(AndroidWorld &world)
{
    JavaClass &activity = world.classes["android/app/Activity"];
    activity.staticFields.insert("RESULT_OK", -1);
    activity.staticFields.insert("RESULT_CANCELED", 0);

    JavaClass &intent = world.classes["android/content/Intent"];
    intent.staticFields.insert("FLAG_GRANT_READ_URI_PERMISSION", 1);
    intent.staticFields.insert("FLAG_GRANT_WRITE_URI_PERMISSION", 2);
}

// Any other class or constructor signature gives a default JniObject.
JniObject constructBuiltin(
    const QByteArray &className, const QByteArray &signature, const QVariantList &arguments)
{
    Q_UNUSED(arguments)
    if (className == "android/content/Intent" && signature == "()V")
        return newIntent();
    return JniObject();
}

} // namespace PalloraAndroid
