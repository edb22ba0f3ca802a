#pragma once
// The numbered events between the library and the app's Java part. Native to Java, every
// request goes through sendJavaEvent, which GameContext calls once it is bound at start-up; Java
// to native, every answer arrives through nativeSendEvent. GL thread only.
//
// This holds the channels and types the start-up needs (the start-up video and the sound pause
// and resume); the platform bridges add theirs to the two tables in JavaEvents.cpp.

// The Java method every channel calls: (first text, second text, channel, a, b).
inline constexpr const char* kJavaEventClass = "com/halvo/zq/ZQ";
inline constexpr const char* kJavaEventMethod = "sendJavaEvent";

// Sends one event to the Java part. A null text goes as the empty string. Answers 2 for channel 8
// and 1 for channel 9 without calling Java, 0 otherwise (also when the Java method is missing).
int sendJavaEvent(int channel, const char* text, int a, int b, const char* text2);

// Delivers one event of the Java part: type, first and second text (either may be null), an
// argument no type reads, a and b. Dropped while the director has no GL view (before start-up)
// and for a type the game does not handle.
void nativeSendEvent(int type, const char* text, const char* text2, int ignored, int a, int b);
