#pragma once
// The library's process-wide objects, brought into being when the library is loaded, before any
// native entry runs, in a fixed order: the build settings (display version, data version stamp),
// the network manager, the sound manager, the string table and the resource pack. An object whose
// construction would touch the engine before the engine runs (the global reply receiver) is left
// to its first use instead. Calling this again changes nothing. This is the one place that fixes
// the order of the process-wide objects. Loading thread (before the GL thread runs game code).

void createStaticObjects();
