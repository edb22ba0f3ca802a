#pragma once
// The library's process-wide objects, brought into being when the library is loaded, before any
// native entry runs, in a fixed order: the build settings (display version, data version stamp),
// the motion manager, the layout manager, the network manager, the sound manager, the string
// table, the resource pack and the global reply receiver. An object whose construction would
// touch the engine before the engine runs is left to its first use instead. Calling this again
// changes nothing. A subsystem whose process-wide object is built adds it at its place in
// StaticObjects.cpp. Loading thread (before the GL thread runs game code).

void createStaticObjects();
