#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace PalloraAndroid {

// A Java reference as JNI hands it over: null, a string, or an object of a named class.
// Calls name the class, member and JNI signature exactly as Java code would be reached; a class,
// method or field that the running "Java side" does not have answers like a failed JNI lookup
// (a null object, false or 0). On Linux the Java side is empty unless a test scripts it.
class JniObject
{
public:
    // A scripted Java method: receives the object (null for static methods) and the arguments.
    using Method = std::function<QVariant(const JniObject &self, const QVariantList &arguments)>;

    JniObject() = default;

    static JniObject fromString(const QString &text);
    // A new object of the class, to be given fields and methods by a test.
    static JniObject create(const char *className);

    // A new object made by the Java class's constructor of that signature; null when the Java side has
    // no such class or constructor.
    template<typename... Args>
    static JniObject newObject(const char *className, const char *signature = "()V", Args &&...args)
    {
        return construct(className, signature, pack(std::forward<Args>(args)...));
    }

    bool isValid() const { return m_data != nullptr; }
    QByteArray className() const;
    // Java's toString(): a string's text, an object's scripted toString(), a null reference's empty text.
    QString toString() const;

    void setField(const char *fieldName, const QVariant &value);
    void setMethod(const char *methodName, const char *signature, Method method);

    template<typename T, typename... Args>
    static T callStaticMethod(
        const char *className, const char *methodName, const char *signature, Args &&...args)
    {
        return convert<T>(invokeStatic(className, methodName, signature, pack(std::forward<Args>(args)...)));
    }

    template<typename... Args>
    static JniObject callStaticObjectMethod(
        const char *className, const char *methodName, const char *signature, Args &&...args)
    {
        return toObject(invokeStatic(className, methodName, signature, pack(std::forward<Args>(args)...)));
    }

    template<typename T>
    static T getStaticField(const char *className, const char *fieldName)
    {
        return convert<T>(staticField(className, fieldName));
    }

    static JniObject getStaticObjectField(
        const char *className, const char *fieldName, const char *signature);

    template<typename T, typename... Args>
    T callMethod(const char *methodName, const char *signature, Args &&...args) const
    {
        return convert<T>(invoke(methodName, signature, pack(std::forward<Args>(args)...)));
    }

    template<typename... Args>
    JniObject callObjectMethod(const char *methodName, const char *signature, Args &&...args) const
    {
        return toObject(invoke(methodName, signature, pack(std::forward<Args>(args)...)));
    }

    template<typename T>
    T getField(const char *fieldName) const
    {
        return convert<T>(field(fieldName));
    }

    JniObject getObjectField(const char *fieldName, const char *signature) const;

    // A variant that holds a reference (or a string, which Java would hand over as one) as an object.
    static JniObject toObject(const QVariant &value);

private:
    struct Data;

    static JniObject construct(const char *className, const char *signature, const QVariantList &arguments);
    static QVariant invokeStatic(
        const char *className, const char *methodName, const char *signature, const QVariantList &arguments);
    static QVariant staticField(const char *className, const char *fieldName);
    QVariant invoke(const char *methodName, const char *signature, const QVariantList &arguments) const;
    QVariant field(const char *fieldName) const;

    template<typename... Args>
    static QVariantList pack(Args &&...args)
    {
        return QVariantList { QVariant::fromValue(std::decay_t<Args>(std::forward<Args>(args)))... };
    }

    template<typename T>
    static T convert(const QVariant &value)
    {
        Q_UNUSED(value)
        if constexpr (std::is_void_v<T>)
            return;
        else if constexpr (std::is_same_v<T, JniObject>)
            return toObject(value);
        else
            return value.value<T>();
    }

    std::shared_ptr<Data> m_data;
};

} // namespace PalloraAndroid

Q_DECLARE_METATYPE(PalloraAndroid::JniObject)
