#pragma once

// Filled by the build tool from the app's description. Free texts use their C++-escaped forms.
#define APP_ORGANIZATION_NAME "@organizationName_cpp@"
#define APP_ORGANIZATION_DOMAIN "@organizationDomain_cpp@"
#define APP_NAME "@installName@"
#define APP_DISPLAY_NAME "@appDisplayName_cpp@"
#define APP_DESCRIPTION "@appDisplayName_cpp@"
#define APP_VERSION "@appVersion@"
#define APP_SOURCE "qrc:/qml/@mainFile_cpp@"

// Windows version resource.
#define VER_FILEVERSION @appMajorVersion@, @appMinorVersion@, @appMicroVersion@
#define VER_FILEVERSION_STR "@appVersion@\0"
#define VER_PRODUCTVERSION @appMajorVersion@, @appMinorVersion@, @appMicroVersion@
#define VER_PRODUCTVERSION_STR "@appVersion@\0"
#define VER_COMPANYNAME_STR "\0"
#define VER_FILEDESCRIPTION_STR "@appDisplayName_cpp@\0"
#define VER_INTERNALNAME_STR "@installName@\0"
#define VER_ORIGINALFILENAME_STR "@installName@.exe\0"
#define VER_PRODUCTNAME_STR "@appDisplayName_cpp@\0"

// The screen resolution display scaling is measured against.
#if defined(_WIN32)
#ifdef USER_DEFAULT_SCREEN_DPI
#define APP_REFERENCE_DPI USER_DEFAULT_SCREEN_DPI
#else
#define APP_REFERENCE_DPI 96
#endif
#else
#define APP_REFERENCE_DPI 72
#endif
