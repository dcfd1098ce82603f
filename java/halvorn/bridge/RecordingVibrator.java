package halvorn.bridge;

import java.util.Arrays;

/** The vibrator service as the bridge calls it; it only writes the calls down. */
public final class RecordingVibrator {
    /** A negative duration fails, as a service does on a bad argument: the test sees it come back. */
    public void vibrate(long milliseconds) {
        if (milliseconds < 0) {
            throw new IllegalArgumentException("negative duration " + milliseconds);
        }
        PlayerActivity.record("vibrate(" + milliseconds + ")");
    }

    public void vibrate(long[] pattern, int repeat) {
        PlayerActivity.record("vibrate(" + Arrays.toString(pattern) + ", " + repeat + ")");
    }

    public void vibrate() {
        PlayerActivity.record("vibrate()");
    }

    public void cancel() {
        PlayerActivity.record("cancel()");
    }
}
