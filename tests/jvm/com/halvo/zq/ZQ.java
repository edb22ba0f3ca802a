package com.halvo.zq;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the app's event class: the library calls {@link #sendJavaEvent} for every
 * forwarded channel, and the app answers through {@link #nativeSendEvent}. Calls are recorded for
 * the test to check.
 */
public final class ZQ {
    /** One call of sendJavaEvent, as it arrived. */
    public static final class Call {
        public final String text;
        public final String text2;
        public final int channel;
        public final int a;
        public final int b;

        Call(String text, String text2, int channel, int a, int b) {
            this.text = text;
            this.text2 = text2;
            this.channel = channel;
            this.a = a;
            this.b = b;
        }
    }

    /** A first text that makes sendJavaEvent throw, to check that the library survives it. */
    public static final String THROW = "please throw";

    public static final List<Call> calls = new ArrayList<>();

    private ZQ() {}

    public static void sendJavaEvent(String text, String text2, int channel, int a, int b) {
        calls.add(new Call(text, text2, channel, a, b));
        if (THROW.equals(text)) {
            throw new IllegalStateException("thrown on purpose");
        }
    }

    public static native void nativeSendEvent(int type, String text, String text2, int ignored, int a, int b);
}
