package com.halvo.zq;

/** Stands in for the engine's renderer class, which starts the library once the surface exists. */
public final class ZQRenderer {
    private ZQRenderer() {}

    public static native void nativeInit(int width, int height);
}
