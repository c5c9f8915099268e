#pragma once

// Registers Pallbuild and AndroidConfig under Terrik.Pallbuild 1.0. The program calls it right after
// making its engine; tests call it before loading QML that uses them.
void registerPallbuildTypes();
