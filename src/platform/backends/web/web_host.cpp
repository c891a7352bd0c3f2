// The browser's frame loop, frame timer, platform choice and page hooks.
#include "platform/backends/web/web_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/runtime/runner.h"

namespace fy {

namespace {

// clang-format off
EM_JS(int, BrowserIsTouchFirst, (), {
    var mq = function(q) { return typeof matchMedia === 'function' && matchMedia(q).matches; };
    var touch = (navigator.maxTouchPoints || 0) > 0 || mq('(pointer: coarse)');
    return touch && !mq('(any-pointer: fine)') ? 1 : 0;
});

EM_JS(void, TellPageFirstFrame, (double ms), {
    if (Module['onFirstFrame']) Module['onFirstFrame'](ms);
});

EM_JS(void, TellPageStopped, (), {
    if (Module['onStopped']) Module['onStopped']();
});

// A screen wake lock while the game asks for a screen that never sleeps.
// The browser lets go of the lock whenever the page is hidden; it is asked
// for again when the page is shown, and at a gesture if the browser said no.
EM_JS(void, KeepScreenOn, (int on), {
    var s = Module['screenWake'];
    if (!s) {
        s = Module['screenWake'] = {want: false, lock: null, asking: false};
        s.acquire = function() {
            if (!s.want || s.lock || s.asking || !navigator.wakeLock ||
                document.visibilityState !== 'visible')
                return;
            s.asking = true;
            navigator.wakeLock.request('screen').then(function(lock) {
                s.asking = false;
                if (!s.want) { lock.release(); return; }
                s.lock = lock;
                lock.addEventListener('release', function() { if (s.lock === lock) s.lock = null; });
            }, function() { s.asking = false; });
        };
        document.addEventListener('visibilitychange', s.acquire);
        ['pointerup', 'touchend', 'keydown'].forEach(function(type) {
            document.addEventListener(type, s.acquire, true);
        });
    }
    s.want = on !== 0;
    if (s.want) {
        s.acquire();
    } else if (s.lock) {
        var lock = s.lock;
        s.lock = null;
        lock.release();
    }
});

EM_JS(void, ConsoleLine, (int level, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (level >= 2) console.error(line); else console.warn(line);
});
// clang-format on

struct Host {
    Engine* engine = nullptr;
    Runner* runner = nullptr;
    FrameTimer timer;
    bool toldFirstFrame = false;
    int sleepTimeout = ScreenInfo::kSystemSetting;  // the request the page follows
    std::string text;  // what the last hook returned; lives until the next call
};

Host& TheHost() {
    static Host h;
    return h;
}

// One frame of the game; false once the run is over (the page is then told).
bool RunOneFrame() {
    Host& h = TheHost();
    uint64_t frame = h.engine->frameCount();
    double start = emscripten_get_now();
    bool more = h.runner->RunFrame();
    double end = emscripten_get_now();
    // A call that found the run already over ran no frame.
    if (h.engine->frameCount() != frame) h.timer.Add(end - start);
    Log::Flush();
    // The game's latest request for the screen's sleep, as the window
    // follows it on the desktop.
    if (int want = h.engine->screen().sleepTimeout; want != h.sleepTimeout) {
        h.sleepTimeout = want;
        KeepScreenOn(want == ScreenInfo::kNeverSleep ? 1 : 0);
    }
    if (!h.toldFirstFrame) {
        h.toldFirstFrame = true;
        TellPageFirstFrame(end);
    }
    if (!more) TellPageStopped();  // the game quit, or its frame limit came: the last picture stays
    return more;
}

void Frame(void*) {
    if (!RunOneFrame()) emscripten_cancel_main_loop();
}

class ConsoleSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override {
        if (level == LogLevel::Info) return;
        ConsoleLine(level == LogLevel::Error ? 2 : 1, line.data(), static_cast<int>(line.size()));
    }
};

}  // namespace

Platform BrowserPlatform() {
    return BrowserIsTouchFirst() ? Platform::Android : Platform::Desktop;
}

void FrameTimer::Add(double ms) {
    if (ms_.size() < static_cast<size_t>(kFrames)) {
        ms_.push_back(ms);
    } else {
        ms_[next_] = ms;
        next_ = (next_ + 1) % ms_.size();
    }
    ++count_;
}

std::string FrameTimer::Json() const {
    double last = 0, mean = 0, max = 0, p95 = 0;
    if (!ms_.empty()) {
        last = ms_[(next_ + ms_.size() - 1) % ms_.size()];
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        for (double v : sorted) mean += v;
        mean /= static_cast<double>(sorted.size());
        max = sorted.back();
        p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    }
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%lld,\"lastMs\":%.3f,\"meanMs\":%.3f,\"p95Ms\":%.3f,\"maxMs\":%.3f}",
                  count_, last, mean, p95, max);
    return buf;
}

void RunInBrowser(Engine& engine, Runner& runner) {
    Host& h = TheHost();
    h.engine = &engine;
    h.runner = &runner;
    // The first frame at once, in the start's own turn: waiting for the
    // browser's next animation frame would first show the page with an empty
    // canvas, and a slow phone spends a whole picture of the page on that.
    if (!RunOneFrame()) return;
    // Then the browser's animation frames (frame rate 0); no simulated
    // infinite loop, so the caller returns and the page stays responsive.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

void ForwardWarningsToConsole() {
    static ConsoleSink sink;
    Log::AddSink(&sink);
}

}  // namespace fy

// The page's hooks (see web/page.js). Each returns text owned by the host,
// valid until the next hook call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* fy_dump() {
    fy::Host& h = fy::TheHost();
    // The last text let go first: its block serves the new one.
    std::string().swap(h.text);
    h.text = h.engine ? fy::DumpState(*h.engine) : std::string("{}");
    return h.text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* fy_frame_times() {
    fy::Host& h = fy::TheHost();
    h.text = h.timer.Json();
    return h.text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* fy_platform() {
    fy::Host& h = fy::TheHost();
    h.text = h.engine ? fy::PlatformName(h.engine->app().platform) : "";
    return h.text.c_str();
}

}  // extern "C"
