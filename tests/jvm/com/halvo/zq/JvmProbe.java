package com.halvo.zq;

/**
 * Test-only natives (libzqjvmprobe.so, linked against libzq.so): what the test needs besides the
 * library's own entries.
 */
final class JvmProbe {
    private JvmProbe() {}

    /** The bound Java event sender, called with the texts as given (a Java null as a null text). */
    static native int send(int channel, String text, int a, int b, String text2);

    /** Calls the bound sender count times inside one native call; returns how many answered 0. */
    static native int sendMany(int count, int channel, String text);

    /** Calls the Java event sender from a new native thread and waits for it; returns its answer. */
    static native int sendFromNativeThread(int channel, String text);

    /** Runs frames of 1/60 s. */
    static native void step(int frames);

    /** The game's current scene id. */
    static native int sceneId();

    /** Whether the engine's Java bridge finds the static method. */
    static native boolean findsMethod(String className, String methodName, String signature);
}
