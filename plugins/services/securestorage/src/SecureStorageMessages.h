#pragma once

#include <QString>

// The texts the secure-storage back-ends report, translated once when the library loads.
extern const QString INVALID_DATA_TYPE;
extern const QString DATA_TOO_LONG;
extern const QString FAILED;
extern const QString EMPTY_DATA;
extern const QString NULL_DATA;
extern const QString INVALID_KEY;
extern const QString UNSUPPORTED_PLATFORM;
extern const QString EMPTY_KEY;
extern const QString REMOVE_FAILED;
extern const QString REMOVED_FROM_KEYCHAIN;
extern const QString KEY_NOT_PRESENT;
