#pragma once

namespace PermissionType {

// The same numbers as the Capability enumeration of the Corvala singleton.
enum Capability { Location = 0, Storage = 1, Camera = 2, Microphone = 3 };

} // namespace PermissionType
