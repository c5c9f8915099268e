#pragma once

#include <QString>

namespace PalloraWindows {

// Registry reads and the Visual Studio installation query the build tool's prerequisite check makes.
// Off Windows there is no registry and no Visual Studio: every value and installation is absent.
namespace WindowsRegistry {

// The DWORD value `name` of the key (a full path such as "HKEY_LOCAL_MACHINE\SOFTWARE\..."); false when
// the key or value is absent or not a DWORD.
bool readDword(const QString &key, const QString &name, quint32 *value);

// Whether "vswhere.exe" of the Visual Studio installer reports an installation with MSBuild.
bool hasVisualStudioWithMsBuild();

} // namespace WindowsRegistry
} // namespace PalloraWindows
