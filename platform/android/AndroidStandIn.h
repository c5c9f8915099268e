#pragma once

namespace PalloraAndroid {
// True when the process pretends to run on Android (tests only).
bool isEmulated();
} // namespace PalloraAndroid
