/*
 * Defines the message texts shared by the back-ends, each looked up once under the context
 * "QObject" during static initialisation. Static initialisers in other source files must not read
 * them, since the order between files is not fixed.
 */
#include "SecureStorageMessages.h"

#include <QCoreApplication>

namespace {

QString secureStorageText(const char *source)
{
    // Gives the source text back when no translation is found.
    return QCoreApplication::translate("QObject", source);
}

} // namespace

const QString INVALID_DATA_TYPE = secureStorageText("Invalid data type");
const QString DATA_TOO_LONG = secureStorageText("Data beyond 214 characters");
const QString FAILED = secureStorageText("Failed");
const QString EMPTY_DATA = secureStorageText("Data can't be empty");
const QString NULL_DATA = secureStorageText("Data can't be null");
const QString INVALID_KEY = secureStorageText("Invalid key");
const QString UNSUPPORTED_PLATFORM = secureStorageText("Unsupported platform");
const QString EMPTY_KEY = secureStorageText("key cannot be empty");
const QString REMOVE_FAILED = secureStorageText("Failed removing from keychain");
const QString REMOVED_FROM_KEYCHAIN = secureStorageText("Removed from Keychain");
const QString KEY_NOT_PRESENT = secureStorageText("Key not present");
