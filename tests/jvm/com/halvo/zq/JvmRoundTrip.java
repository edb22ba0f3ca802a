package com.halvo.zq;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;

/**
 * Loads libzq.so into this VM as the app does and checks both directions of the event bridge:
 * channels sent by the library arrive in {@link ZQ#sendJavaEvent} with their texts and integers
 * intact, and events sent through {@link ZQ#nativeSendEvent} reach the game. Exits with status 1
 * and a list of failures when anything is wrong.
 */
public final class JvmRoundTrip {
    private static final String SIGNATURE = "(Ljava/lang/String;Ljava/lang/String;III)V";
    private static final Set<Integer> FORWARDED = Set.of(0, 1, 3, 4, 5, 6, 7, 18, 20, 21, 23, 24, 25, 26, 27,
            28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45);
    private static final Set<Integer> STORE_KEY = Set.of(0, 1, 3);
    private static final int SCENE_INIT = 1;

    private static final List<String> failures = new ArrayList<>();

    private JvmRoundTrip() {}

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures.add(what);
        }
    }

    private static List<ZQ.Call> takeCalls() {
        List<ZQ.Call> taken = new ArrayList<>(ZQ.calls);
        ZQ.calls.clear();
        return taken;
    }

    /** A text of at least length characters mixing ASCII, Hangul, a character outside the basic plane and JSON's specials. */
    private static String longText(int length) {
        StringBuilder text = new StringBuilder();
        String piece = "abc \"quoted\" back\\slash 한글 \uD83D\uDE00 ";
        while (text.length() < length) {
            text.append(piece);
        }
        return text.toString();
    }

    public static void main(String[] args) {
        System.loadLibrary("zq");
        System.loadLibrary("zqjvmprobe");

        // Before start-up: the sender is not bound and events are dropped.
        check(JvmProbe.send(5, "https://before.example/", 0, 0, null) == -1, "unbound sender answers -1");
        ZQ.nativeSendEvent(19, "early message", "0", 0, 1, 0);
        check(takeCalls().isEmpty(), "nothing is sent before start-up");

        ZQRenderer.nativeInit(1080, 1920);
        check(takeCalls().isEmpty(), "start-up itself sends no channel");

        channelTable();
        texts();
        methodLookupAndExceptions();
        localReferences();
        startupVideo();
        pushMessages();

        if (!failures.isEmpty()) {
            System.err.println("JVM round trip: " + failures.size() + " failure(s)");
            for (String failure : failures) {
                System.err.println("  FAILED: " + failure);
            }
            System.exit(1);
        }
        System.out.println("JVM round trip passed");
    }

    // Every channel from -1 to 46: answers, whether it reaches Java, and its arguments.
    private static void channelTable() {
        String storeKey = null;
        for (int channel = -1; channel <= 46; channel++) {
            int result = JvmProbe.send(channel, "first " + channel, 7 + channel, -8 - channel, "second " + channel);
            int expected = channel == 8 ? 2 : channel == 9 ? 1 : 0;
            check(result == expected, "channel " + channel + " answers " + expected + ", got " + result);
            List<ZQ.Call> calls = takeCalls();
            if (!FORWARDED.contains(channel)) {
                check(calls.isEmpty(), "channel " + channel + " sends nothing");
                continue;
            }
            check(calls.size() == 1, "channel " + channel + " sends one call, got " + calls.size());
            if (calls.size() != 1) {
                continue;
            }
            ZQ.Call call = calls.get(0);
            check(call.channel == channel, "channel " + channel + " arrives as " + call.channel);
            check(("first " + channel).equals(call.text), "channel " + channel + " first text");
            check(call.a == 7 + channel && call.b == -8 - channel, "channel " + channel + " integers");
            if (STORE_KEY.contains(channel)) {
                check(call.text2 != null && call.text2.length() == 392, "channel " + channel + " carries the store key");
                check(storeKey == null || storeKey.equals(call.text2), "channels 0, 1 and 3 carry the same key");
                storeKey = call.text2;
            } else {
                check(("second " + channel).equals(call.text2), "channel " + channel + " second text");
            }
        }
    }

    private static void texts() {
        JvmProbe.send(5, null, 0, 0, null);
        List<ZQ.Call> calls = takeCalls();
        check(calls.size() == 1 && "".equals(calls.get(0).text) && "".equals(calls.get(0).text2),
                "null texts arrive as empty strings");

        JvmProbe.send(0, null, 0, 0, null);
        calls = takeCalls();
        check(calls.size() == 1 && "".equals(calls.get(0).text) && calls.get(0).text2.length() == 392,
                "a null product id arrives empty, with the store key");

        JvmProbe.send(20, "", Integer.MIN_VALUE, Integer.MAX_VALUE, "");
        calls = takeCalls();
        check(calls.size() == 1 && calls.get(0).a == Integer.MIN_VALUE && calls.get(0).b == Integer.MAX_VALUE,
                "integers at both ends of the range arrive unchanged");

        String big = longText(100 * 1024);
        String big2 = longText(100 * 1024 + 7);
        JvmProbe.send(23, big, 1, 2, big2);
        calls = takeCalls();
        check(calls.size() == 1 && big.equals(calls.get(0).text) && big2.equals(calls.get(0).text2),
                "100 KB texts with Hangul, an emoji, quotes and backslashes arrive unchanged");
    }

    private static void methodLookupAndExceptions() {
        check(JvmProbe.findsMethod("com/halvo/zq/ZQ", "sendJavaEvent", SIGNATURE), "the event method is found");
        check(!JvmProbe.findsMethod("com/halvo/zq/Missing", "sendJavaEvent", SIGNATURE), "a missing class is not found");
        check(!JvmProbe.findsMethod("com/halvo/zq/ZQ", "noSuchMethod", SIGNATURE), "a missing method is not found");
        check(!JvmProbe.findsMethod("com/halvo/zq/ZQ", "sendJavaEvent", "(Ljava/lang/String;)V"),
                "a wrong signature is not found");

        check(JvmProbe.send(5, ZQ.THROW, 0, 0, "") == 0, "a throwing Java method still answers 0");
        takeCalls();
        JvmProbe.send(5, "after the exception", 0, 0, "");
        List<ZQ.Call> calls = takeCalls();
        check(calls.size() == 1 && "after the exception".equals(calls.get(0).text), "events go on after an exception");

        for (int round = 0; round < 3; round++) {
            check(JvmProbe.sendFromNativeThread(44, "from a native thread") == 0, "a native thread's event is sent");
            calls = takeCalls();
            check(calls.size() == 1 && "from a native thread".equals(calls.get(0).text),
                    "a native thread is attached to the VM for its event");
        }
    }

    // Thousands of events inside one native call must not fill the VM's local reference table.
    private static void localReferences() {
        int count = 5000;
        int sent = JvmProbe.sendMany(count, 44, "token");
        List<ZQ.Call> calls = takeCalls();
        check(sent == count && calls.size() == count, "5000 events in one native call all arrive, got " + calls.size());
    }

    // The publisher's edition plays the start-up video (channel 35) and waits for its end event.
    private static void startupVideo() {
        JvmProbe.step(3);
        List<ZQ.Call> calls = takeCalls();
        check(calls.size() == 1 && calls.get(0).channel == 35, "the logo scene asks for the start-up video");
        JvmProbe.step(120);
        check(JvmProbe.sceneId() != SCENE_INIT, "the logo scene waits for the video's end");
        ZQ.nativeSendEvent(35, null, null, 0, 0, 0);
        JvmProbe.step(150);
        check(JvmProbe.sceneId() == SCENE_INIT, "after the video's end the logos run into the init scene");
        takeCalls();
    }

    // A push message travels Java -> library -> Java: outside the main menu it is handed back to be shown.
    private static void pushMessages() {
        String message = "new gift \"for you\" \\ 선물 \uD83C\uDF81";
        ZQ.nativeSendEvent(19, message, "0", 0, 1, 0);
        ZQ.nativeSendEvent(22, null, null, 0, 0, 0);
        List<ZQ.Call> calls = takeCalls();
        check(calls.size() == 1 && calls.get(0).channel == 42 && message.equals(calls.get(0).text),
                "a push message comes back on channel 42 unchanged");

        String big = longText(100 * 1024);
        ZQ.nativeSendEvent(19, big, "0", 0, 1, 0);
        ZQ.nativeSendEvent(22, null, null, 0, 0, 0);
        calls = takeCalls();
        check(calls.size() == 1 && big.equals(calls.get(0).text), "a 100 KB push message comes back unchanged");

        ZQ.nativeSendEvent(19, null, null, 0, 1, 0);
        ZQ.nativeSendEvent(22, null, null, 0, 0, 0);
        check(takeCalls().isEmpty(), "a push event with null texts leaves nothing to show");
    }
}
