/*
 * Keeps texts in the Secret Service through libsecret's blocking calls. Both operations run in the
 * same order: check the arguments, check that the service can be reached, then call libsecret with
 * the application name and the key as attributes. Failures end in error(), and the reason from
 * GLib goes to the log category only. An empty value means removal, so an empty text is never
 * stored.
 */
#include "SecureStorageDesktop.h"

#include "SecureStorageMessages.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>
#include <QQmlInfo>
#include <QScopeGuard>

// GLib names a struct member "signals", which Qt defines as a keyword.
#ifdef signals
#undef signals
#define PALLORA_SECRET_RESTORE_SIGNALS
#endif
#include <libsecret/secret.h>
#ifdef PALLORA_SECRET_RESTORE_SIGNALS
#define signals Q_SIGNALS
#undef PALLORA_SECRET_RESTORE_SIGNALS
#endif

Q_LOGGING_CATEGORY(lcSecureStorageDesktop, "Terrik.Corvala.SecureStorage")

namespace {

// The entry with the null name ends the attribute list. The schema is static because libsecret is
// given its address on each call.
const SecretSchema *secureStorageSchema()
{
    // Matched by attributes only, so that other tools (secret-tool) find the items too.
    static const SecretSchema schema = { "com.terrik.corvala.SecureStorage", SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            { "application", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "key", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    return &schema;
}

// This attribute keeps equal keys of different applications apart; after a change of the
// application name, items stored earlier are no longer found.
QByteArray secureStorageApplication()
{
    return QCoreApplication::applicationName().toUtf8();
}

// The reason only: the message names neither key nor value.
void secureStorageLogError(const char *operation, GError *error)
{
    qCWarning(lcSecureStorageDesktop) << operation << "failed:" << (error ? error->message : "");
}

} // namespace

bool SecureStorageDesktop::serviceAvailable()
{
    const QString name = QStringLiteral("org.freedesktop.secrets");
    QDBusConnection bus = QDBusConnection::sessionBus();
    // interface() is null without a connection, so both are checked before it is used below.
    bool available = bus.isConnected() && bus.interface();
    if (available) {
        // A failed bus call gives false or an empty list here and so counts as not available. A
        // service that is not running but activatable is enough, as the bus starts it on the first
        // call.
        available = bus.interface()->isServiceRegistered(name).value()
            || bus.interface()->activatableServiceNames().value().contains(name);
    }
    if (!available) {
        qmlWarning(this) << "No Secret Service on the session bus";
        emit error(UNSUPPORTED_PLATFORM);
    }
    return available;
}

bool SecureStorageDesktop::setValue(const QJSValue &key, const QJSValue &value)
{
    QString keyText;
    QString valueText;
    if (!checkSetValue(key, value, &keyText, &valueText))
        return false;
    // Comes after the argument checks, so a refused argument costs no bus traffic and gives one
    // error, not two.
    if (!serviceAvailable())
        return false;

    const QByteArray application = secureStorageApplication();
    const QByteArray keyUtf8 = keyText.toUtf8();
    GError *failure = nullptr;
    // Frees the error on every return path; g_clear_error does nothing while the pointer is still
    // null.
    const auto freeFailure = qScopeGuard([&] { g_clear_error(&failure); });

    if (valueText.isEmpty()) {
        // Removing what is not there is no failure.
        secret_password_clear_sync(secureStorageSchema(), nullptr, &failure, "application",
            application.constData(), "key", keyUtf8.constData(), nullptr);
        // The error decides, not the return value, which is also false when no item matched.
        if (failure) {
            secureStorageLogError("Removing an item", failure);
            emit error(REMOVE_FAILED);
            return false;
        }
        return true;
    }

    QByteArray secret = valueText.toUtf8();
    // Declared after secret and so run before it is destroyed: the UTF-8 copy is overwritten on
    // success and on failure.
    const auto wipe = qScopeGuard([&] { secret.fill('\0'); });
    // The two-argument arg() fills both places at once, so a "%2" inside the application name
    // stays as it is. Key "demo-key" of application "App" gives "App: demo-key".
    const QByteArray label
        = QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), keyText).toUtf8();
    // An item with the same two attributes is replaced, which keeps one item per key. The last
    // nullptr ends the attribute list.
    const gboolean stored = secret_password_store_sync(secureStorageSchema(), SECRET_COLLECTION_DEFAULT,
        label.constData(), secret.constData(), nullptr, &failure, "application", application.constData(),
        "key", keyUtf8.constData(), nullptr);
    if (!stored || failure) {
        secureStorageLogError("Storing an item", failure);
        emit error(FAILED);
        return false;
    }
    return true;
}

QJSValue SecureStorageDesktop::value(const QJSValue &key)
{
    QString keyText;
    if (!checkValue(key, &keyText))
        return QJSValue(QJSValue::UndefinedValue);
    // Past the argument checks a failure gives an empty string, never undefined, so callers tell
    // it apart by error().
    if (!serviceAvailable())
        return QJSValue(QString());

    const QByteArray application = secureStorageApplication();
    const QByteArray keyUtf8 = keyText.toUtf8();
    GError *failure = nullptr;
    const auto freeFailure = qScopeGuard([&] { g_clear_error(&failure); });
    gchar *secret = secret_password_lookup_sync(secureStorageSchema(), nullptr, &failure, "application",
        application.constData(), "key", keyUtf8.constData(), nullptr);
    if (failure) {
        secureStorageLogError("Reading an item", failure);
        emit error(FAILED);
        return QJSValue(QString());
    }
    // No match is null without a GError, hence a message of its own.
    if (!secret) {
        emit error(KEY_NOT_PRESENT);
        return QJSValue(QString());
    }
    const QString text = QString::fromUtf8(secret);
    // Frees libsecret's buffer and clears it first; text already holds its own copy.
    secret_password_free(secret);
    return QJSValue(text);
}
