#pragma once
// The application object. Launched by the native init entry, it sets up the director (60 frames
// a second, a 640 x 960 design frame whose width fills the screen), hands the publisher number
// to GameContext and runs the logo scene. It answers the app's trips to the background (frame
// loop stopped, sound paused, a running battle marked and saved) and back, and the platform's
// sound pause and resume events. Sound follows the player's settings "SOUNDBGM" and "SOUNDEFF";
// before the game data exist nothing is paused or resumed. GL thread only.

#include "engine/Application.h"
#include "platform/JavaEvents.h"

class GameApplication : public engine::Application {
 public:
    // Publisher 0, the maker's own edition.
    GameApplication();
    explicit GameApplication(int publisher);
    // Ends the audio engine and destroys the context.
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The platform's sound events (native events 39 and 40).
    void pauseSound();
    void resumeSound();

    // Binds the native Java event sender into the context.
    void bindXXOSFuncPtr(JavaEventSender sender);

    int publisher() const { return m_nPublisher; }

 private:
    // Pauses (or resumes) music and effects as the player's settings allow.
    void pauseOrResumeSound(bool pause);

    int m_nPublisher;
};
