#pragma once
// The platform bridges' one way to the running game: the Java event sender and the few facts of
// the game a bridge needs to build an event. The bridges never name the game; the game hands them
// its env (GameContext does so for as long as it exists), and tests may hand in their own.
//
// Before any env is handed in, and after it is taken back, the bridges see a game that has not
// started: events are not sent (the sender answers -1), publisher 0, no scene, the social
// account id " " and empty texts.
//
// GL thread only, like the bridges themselves.

#include <string>

class PlatformEnv {
 public:
    virtual ~PlatformEnv() = default;

    // Sends one event to the Java part: (channel, first text, a, b, second text), as the native
    // sender bound at start-up does. -1 while no sender is bound.
    virtual int sendJavaEvent(int channel, const char* text, int a, int b, const char* text2) = 0;
    // The publisher number the game runs for.
    virtual int publisher() const = 0;
    // True while the main menu is the game's current scene.
    virtual bool inMainMenu() const = 0;
    // The signed-in social account's id (" " when nobody is signed in).
    virtual std::string socialAccountId() const = 0;
    // The string table's text for a key (empty when the key is missing).
    virtual std::string gameText(const std::string& key) const = 0;

    // The env in use: the one handed in last, else the not-started one.
    static PlatformEnv& current();
    // Hands in the env the bridges use from now on; it is not owned and must stay alive until it
    // is taken back. Null takes it back (the not-started env again).
    static void use(PlatformEnv* env);
    // True when env is the one in use.
    static bool inUse(const PlatformEnv* env);
};
