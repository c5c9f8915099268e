#pragma once

#include <QtGlobal>

// The package readers are the library's only exported classes.
#if defined(PALLORA_TILEPACKAGE_LIBRARY)
#define PALLORA_TILEPACKAGE_EXPORT Q_DECL_EXPORT
#else
#define PALLORA_TILEPACKAGE_EXPORT Q_DECL_IMPORT
#endif
