package halvorn.bridge;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the running activity of the phone in the native bridge's tests: the static field
 * the bridge reads, and the system service lookup that hands out the vibrator. Every call the
 * native side makes is written to {@link #calls}, which the test reads back through JNI.
 */
public final class PlayerActivity {
    public static PlayerActivity currentActivity = new PlayerActivity();

    private static final List<String> calls = new ArrayList<>();
    private final RecordingVibrator vibrator = new RecordingVibrator();

    static synchronized void record(String call) {
        calls.add(call);
    }

    /** Every call since the last look, one a line, and forgets them. */
    public static synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    public Object getSystemService(String name) {
        record("getSystemService(" + name + ")");
        return "vibrator".equals(name) ? vibrator : null;
    }
}
