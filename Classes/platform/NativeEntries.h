#pragma once
// The library's entries from the app's Java part, as plain functions; the Java native methods (or
// the desktop host) call them.
//
//   nativeLibraryLoad(vm)  when the library is loaded (loading thread): builds the process-wide
//                          objects, keeps the Java VM for the Java bridge and answers the native
//                          interface version 1.4 (0x00010004).
//   nativeInit(w, h)       on the GL thread once the GL surface exists, with its size in pixels.
//                          Only the first call starts the game; later calls (after a loss of the
//                          GL context) change nothing.
//   nativeSendEvent(...)   the Java part's answers (see JavaEvents.h).

#include <string>

#include "platform/JavaEvents.h"

class GameApplication;

inline constexpr int kNativeInterfaceVersion = 0x00010004;

int nativeLibraryLoad(void* javaVM);
// The Java VM handed over at library load (null on the desktop host).
void* nativeJavaVM();

// Hands the game server's addresses to the game context and the network manager, as the native
// init entry does with the configured ones (tests use it to point the game at their servers).
void setGameServerURLs(const std::string& current, const std::string& base, const std::string& patchList,
                       const std::string& update);

// Starts the game: sets the GL view's frame size, creates GameApplication with the configured
// publisher, hands the network manager its server addresses, runs the engine (which launches the
// logo scene) and then binds the Java event sender into GameContext. Nothing before the binding
// can send a Java event: GameContext::sendJavaEvent answers -1 until then.
void nativeInit(int width, int height);

// The application object once nativeInit has created it, else null.
GameApplication* gameApplication();

// The orderly end of a run (the desktop host at the end of a run, tests): destroys the
// application object (which ends the audio engine and destroys the context), drops the running
// scene and everything scheduled, and detaches the GL view, so a later nativeInit starts afresh.
// Without it the application object lives until the process ends.
void nativeShutdown();
