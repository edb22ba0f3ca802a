#pragma once
// The numbered events between the library and the app's Java part. Native to Java, every
// request goes through sendJavaEvent, which GameContext calls once it is bound at start-up; Java
// to native, every answer arrives through nativeSendEvent. GL thread only. The numbers are named
// in JavaChannels.h.
//
// Both tables are in JavaEvents.cpp. Channels: the purchase channels 0, 1 and 3 carry the store's
// public key (the "store_public_key" build setting) as their second text, whatever the caller
// gave; 8 and 9 are answered without a call; channels 2, 10 to 17, 19, 22, 39, 40 and every number
// below 0 or above 45 are ignored. Types go to the platform bridges (CCInAppPurchase, CCPNS,
// CCKakao, VideoPlayer) and to GameApplication's sound pause and resume; a null text stays
// distinct from an empty one where a type tells them apart.

#include "platform/JavaChannels.h"

// The native sender of Java events as it is bound into the game at start-up: channel, first
// text, a, b, second text.
using JavaEventSender = int (*)(int channel, const char* text, int a, int b, const char* text2);

// Sends one event to the Java part: one call of the static Java method with (text, text2 or the
// store key, channel, a, b). A null text goes as the empty string. Answers 2 for channel 8 and 1
// for channel 9 without calling Java, 0 otherwise (also when the Java method is missing, and then
// nothing is sent).
int sendJavaEvent(int channel, const char* text, int a, int b, const char* text2);

// Delivers one event of the Java part: type, first and second text (either may be null), an
// argument no type reads, a and b. Dropped while the director has no GL view (before start-up)
// and for a type the game does not handle.
void nativeSendEvent(int type, const char* text, const char* text2, int ignored, int a, int b);
