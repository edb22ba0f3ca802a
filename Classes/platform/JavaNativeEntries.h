#pragma once
// The library's JNI entries, for the app's Java part (JavaNativeEntries.cpp; built with the JDK's
// headers only). They convert the Java arguments and call the plain entries of NativeEntries.h
// and JavaEvents.h:
//
//   JNI_OnLoad(vm)                     the VM loads the library: the engine's Java bridge switches to
//                                      JNI with vm, the process-wide objects are built, and JNI
//                                      version 1.4 is reported.
//   ZQRenderer.nativeInit(int, int)    static native of the engine's renderer class, on the GL
//                                      thread once the GL surface exists.
//   ZQ.nativeSendEvent(int, String, String, int, int, int)
//                                      static native of the app's event class: type, first and
//                                      second text, an argument no type reads, a and b. Java
//                                      strings arrive as UTF-8 and a Java null as a null text.

// The Java classes that declare the native methods (slash form).
inline constexpr const char* kJavaRendererClass = "com/halvo/zq/ZQRenderer";
inline constexpr const char* kJavaEventEntryClass = "com/halvo/zq/ZQ";
