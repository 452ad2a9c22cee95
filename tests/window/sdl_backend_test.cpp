// The window backend under SDL's dummy video and audio drivers: input mapped to taps, keys and
// lifecycle notifications, the loop's end, and the frame that reaches the window.

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "runtime/core/player.h"
#include "runtime/render/picture_hooks.h"
#include "runtime/render/renderer.h"
#include "tests/runtime/movie_builder.h"
#include "tests/window/offscreen_video.h"

namespace reel {
namespace {

// What the test movie's root saw, one line per notification.
struct Record {
    std::vector<std::string> lines;
    // Must point at the backend's runtime before the movie starts, as the root registers its
    // handlers there without checking for null.
    AppRuntime* runtime = nullptr;
    int quitKey = 'q';
};

// A root clip covered by one button: records taps at their stage point, and every lifecycle
// notification; quits on `quitKey`.
class Root : public Clip {
  public:
    explicit Root(Record* record) : m_record(record) {}
    // The handlers are attached from frame 1 and not here, because setUp looks up the placed child
    // "cover" by name.
    void onCreate() override { bindFrame(1, &Root::setUp); }
    void setUp() {
        stop();
        childByName("cover")->addTapHandler(this, &Root::onTap);
        m_record->runtime->onActivate(this, &Root::activated);
        m_record->runtime->onDeactivate(this, &Root::deactivated);
        m_record->runtime->onKey(this, &Root::key);
    }
    void onTap(const TapEvent& e) {
        // The casts drop any fraction, so the expected lines can hold whole stage coordinates even
        // when the window is scaled.
        m_record->lines.push_back("tap " + std::to_string(static_cast<int>(e.stageX)) + "," +
                                  std::to_string(static_cast<int>(e.stageY)));
    }
    void activated() { m_record->lines.push_back("activate"); }
    void deactivated() { m_record->lines.push_back("deactivate"); }
    void key(int code) {
        m_record->lines.push_back("key " + std::to_string(code));
        if (code == m_record->quitKey) {
            m_record->runtime->quit();
        }
    }

  private:
    // Not owned: it points into the WindowRun of runWith, which is declared before the player and
    // so outlives this clip.
    Record* m_record;
};

LoadedMoviePtr coveredStage() {
    test::MovieBuilder b("test");
    // The button fills the whole 1024 x 768 stage, so a click that leaves no "tap" line was held
    // back by the backend and did not just miss the button.
    int cover = b.button("cover", {0, 0, 1024, 768});
    int root = b.clip("root", 1, "Root");
    b.place(root, cover, "cover", 1, 1);
    return b.build(root);
}

// One window, one player, one run: `events` are put in the queue before tick `atTick`, and the
// window is closed `closeAfter` ticks later unless the app quit first. `setUp` sees the backend
// before it runs.
struct WindowRun {
    Record record;
    LoopEnd end = LoopEnd::AppQuit;
    uint64_t ticks = 0;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    double seconds = 0;
    int framesShown = 0;
    bool composited = false;  // by the window's renderer, not drawn in software
};

WindowRun runWith(int width, int height, const std::vector<SDL_Event>& events, uint64_t atTick = 1,
                  uint64_t closeAfter = 3, const std::function<void(SdlBackend&)>& setUp = {}) {
    WindowRun run;
    PlayerOptions po = interactiveOptions();
    // Declared before the player and the backend, which both use it, so it is destroyed after
    // them.
    PictureCache pictures;
    usePictureCache(po, pictures);
    Player player(po);
    SdlBackendOptions bo;
    bo.window.width = width;
    bo.window.height = height;
    bo.architecture = "test";
    SdlBackend backend(pictures, bo);
    // EXPECT and not ASSERT, here and below: ASSERT returns without a value, which a function that
    // returns a WindowRun cannot do.
    EXPECT_EQ(backend.openDisplay(), "");
    backend.openAudio(player.mixer());
    // Set before startMain, so that the pointer is valid by the time the root's setUp uses it.
    run.record.runtime = &backend.runtime();
    Record* record = &run.record;
    player.classes().define("test::Root", [record] { return std::make_shared<Root>(record); });
    EXPECT_EQ(player.startMain(coveredStage()), "");
    backend.setShownObserver([&run] { ++run.framesShown; });
    // The observer is told how many ticks have run, and what it injects is handled before the next
    // tick. With the defaults the events go in at tick 1 and the close request at tick 1 + 3 = 4,
    // unless the app has quit by then.
    backend.setTickObserver([&](uint64_t tick) {
        if (tick == atTick) {
            for (const SDL_Event& e : events) {
                backend.inject(e);
            }
        }
        if (tick == atTick + closeAfter) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            backend.inject(quit);
        }
    });
    if (setUp) {
        setUp(backend);
    }
    // The clock starts after the display is open and the movie loaded, so `seconds` measures the
    // loop alone.
    auto start = std::chrono::steady_clock::now();
    run.end = backend.run(player);
    run.composited = backend.window().composites();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ticks = player.tickCount();
    // Read once the loop has ended and while the window is still open, so this is the last picture
    // the run left there.
    run.pixels = backend.window().readPixels();
    run.width = backend.window().outputWidth();
    run.height = backend.window().outputHeight();
    return run;
}

SDL_Event mouse(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    // SDL_TOUCH_MOUSEID here marks a click that SDL makes up from a touch, which must not count as
    // a second tap.
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event finger(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL gives touches as fractions of the window: 0.25 and 0.5 in a window of 1024 x 768 are the
    // point 256,384.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}
SDL_Event app(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct InputCase {
    const char* what;
    int width, height;
    std::vector<SDL_Event> events;
    std::vector<std::string> expected;
};

TEST(SdlBackend, InputReachesTheAppAsTapsKeysAndLifecycle) {
    const std::string back = "key " + std::to_string(AppRuntime::kBackKeyCode);
    // At 1024 x 600 the scale is 600 / 768 = 0.78125, the stage is 800 wide, and each bar takes
    // (1024 - 800) / 2 = 112 pixels. A click at 512,300 lies 400 into the stage, and 400 / 0.78125
    // = 512, 300 / 0.78125 = 384. Activation is a state, not a count: losing the focus twice gives
    // one "deactivate", and the four background events give one line each way. A repeated key
    // gives no second line.
    const std::vector<InputCase> cases = {
        {"click at stage size", 1024, 768, {mouse(100, 200)}, {"tap 100,200"}},
        {"click in a half-size window", 512, 384, {mouse(50, 100)}, {"tap 100,200"}},
        // 1024 x 600: the stage is 800 x 600 from x = 112, bars on both sides.
        {"click beside bars", 1024, 600, {mouse(112 + 400, 300)}, {"tap 512,384"}},
        {"click on a bar", 1024, 600, {mouse(50, 300), mouse(1000, 300)}, {}},
        {"other buttons", 1024, 768, {mouse(10, 10, SDL_BUTTON_RIGHT)}, {}},
        {"a touch is one tap",
         1024,
         768,
         {finger(0.25f, 0.5f), mouse(256, 384, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         {"tap 256,384"}},
        {"back key", 1024, 768, {key(SDLK_AC_BACK)}, {back}},
        {"escape is only escape",
         1024,
         768,
         {key(SDLK_ESCAPE), key(SDLK_a), key(SDLK_a, true)},
         {"key 27", "key 97"}},
        {"focus",
         1024,
         768,
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_LOST),
          window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"deactivate", "activate"}},
        {"minimised",
         1024,
         768,
         {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)},
         {"deactivate", "activate"}},
        {"background",
         1024,
         768,
         {app(SDL_APP_WILLENTERBACKGROUND), app(SDL_APP_DIDENTERBACKGROUND),
          app(SDL_APP_WILLENTERFOREGROUND), app(SDL_APP_DIDENTERFOREGROUND)},
         {"deactivate", "activate"}},
        {"already active", 1024, 768, {window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
        {"a click while inactive goes nowhere",
         1024,
         768,
         {window(SDL_WINDOWEVENT_FOCUS_LOST), mouse(100, 200), window(SDL_WINDOWEVENT_FOCUS_GAINED),
          mouse(100, 200)},
         {"deactivate", "activate", "tap 100,200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRun run = runWith(c.width, c.height, c.events);
        EXPECT_EQ(run.record.lines, c.expected);
        // None of the cases sends the quit key, so each has to end by the close request that
        // runWith injects.
        EXPECT_EQ(run.end, LoopEnd::WindowClosed);
    }
}

TEST(SdlBackend, AppQuitEndsTheLoopAtOnceAndTheCloseControlEndsIt) {
    // SDLK_q is 113, the root's quit key. Both events go into the queue together at tick 5, so the
    // click is already waiting when the app quits.
    WindowRun quit = runWith(320, 240, {key(SDLK_q), mouse(10, 10)}, 5);
    EXPECT_EQ(quit.end, LoopEnd::AppQuit);
    EXPECT_EQ(quit.record.lines, std::vector<std::string>{"key 113"});  // the click never came
    // Still 5: the loop ends while it reads the events and runs no further tick.
    EXPECT_EQ(quit.ticks, 5u);

    // The same race the other way round: the close request comes first, so the quit key behind it
    // never reaches the app and cannot turn the end into AppQuit.
    WindowRun closed = runWith(320, 240, {app(SDL_QUIT), key(SDLK_q)}, 5);
    EXPECT_EQ(closed.end, LoopEnd::WindowClosed);
    EXPECT_TRUE(closed.record.lines.empty());
    EXPECT_EQ(closed.ticks, 5u);
}

TEST(SdlBackend, TicksNoFasterThanTwentyFourASecond) {
    // The 20 is the tick for the events, of which there are none; the close request follows at 20
    // + 3 = 23.
    WindowRun run = runWith(320, 240, {}, 20);  // closed before tick 24
    EXPECT_EQ(run.ticks, 23u);
    // The first tick needs no wait, so 23 ticks span 22 periods, about 0.92 seconds. There is no
    // upper limit, as a busy machine may be slower.
    EXPECT_GE(run.seconds, 22.0 / kTicksPerSecond);
}

TEST(SdlBackend, TheWindowShowsTheRenderedFrameWithItsBars) {
    WindowRun run = runWith(1024, 600, {});
    // Guards the lookups below, which take the pixels as rows of exactly `width` with no padding.
    ASSERT_EQ(run.pixels.size(), static_cast<size_t>(run.width) * run.height);
    auto at = [&](int x, int y) {
        // The top byte, alpha, is masked off so that the colours compare as plain RGB.
        return run.pixels[static_cast<size_t>(y) * run.width + x] & 0xFFFFFF;
    };
    EXPECT_EQ(at(5, 300), kBarColor);
    EXPECT_EQ(at(1018, 300), kBarColor);
    EXPECT_EQ(at(512, 300), kStageColor);
    // The exact edge of the left bar: the stage begins at x = 112, and 111 is still bar. A mapping
    // that is one pixel off fails here.
    EXPECT_EQ(at(112, 0), kStageColor);
    EXPECT_EQ(at(111, 0), kBarColor);
}

TEST(SdlBackend, AnExposedWindowShowsItsFrameAgain) {
    WindowRun run = runWith(320, 240, {window(SDL_WINDOWEVENT_EXPOSED)});
    // One showing is the first frame; at least one more has to follow the expose event.
    EXPECT_GE(run.framesShown, 2);
}

// What the window draws over the stage, in software and where its renderer composites (under
// the offscreen driver, where a GL driver starts): the frame overlay (kidney-app --show-hits),
// and a touch mark where a tap lands that goes again within half a second, all outside the
// app's display list.
void expectMarksOverTheStage(bool composited) {
    const uint32_t kOverlayRed = 0xFFE01010;
    auto overlay = [&](SdlBackend& backend) {
        backend.setFrameOverlay([&](Player&, FrameBuffer& frame) {
            for (int y = 20; y < 40; ++y) {
                for (int x = 30; x < 90; ++x) {
                    // stride() is in bytes and the words are four bytes each, hence the division.
                    // The coordinates are the frame's own pixels, not stage units.
                    frame.words()[y * frame.stride() / 4 + x] = kOverlayRed;
                }
            }
            // The pixels were written directly through words(), so the frame has to be told that
            // it changed.
            frame.markDirty();
        });
    };
    WindowRun hits = runWith(320, 240, {}, 1, 3, overlay);
    // Which renderer a run gets is known only afterwards, so the first run decides. The skip
    // returns from this function alone, which is enough as long as the callers do nothing after
    // it.
    if (hits.composited != composited) {
        GTEST_SKIP() << (composited ? "no renderer that composites" : "composites");
    }
    ASSERT_EQ(hits.pixels.size(), 320u * 240u);
    // Row 30, column 50, inside the painted block of rows 20 to 39 and columns 30 to 89. At 320 x
    // 240 the window has the stage's shape, so there are no bars to shift it.
    EXPECT_EQ(hits.pixels[30 * 320 + 50], kOverlayRed);
    EXPECT_EQ(hits.pixels[100 * 320 + 200] & 0xFFFFFF, kStageColor);

    const WindowRun plain = runWith(320, 240, {});
    const WindowRun tapped = runWith(320, 240, {mouse(160, 120)});
    // Closed TouchMark::kFrames + 3 ticks after the tap, when the mark must be gone; `tapped`
    // closes after only 3, with the mark still showing.
    const WindowRun later = runWith(320, 240, {mouse(160, 120)}, 1, TouchMark::kFrames + 3);
    // 320 pixels show 1024 stage units, a factor of 3.2, so 160,120 becomes 512,384.
    EXPECT_EQ(tapped.record.lines, std::vector<std::string>{"tap 512,384"});
    EXPECT_NE(tapped.pixels, plain.pixels) << "no mark where the tap landed";
    std::vector<size_t> marked;
    // From the second pixel: the first is where the compositor leaves its mark while it settles.
    for (size_t i = 1; i < plain.pixels.size(); ++i) {
        if (tapped.pixels[i] != plain.pixels[i]) {
            marked.push_back(i);
        }
    }
    for (size_t i : marked) {
        const int x = static_cast<int>(i % 320), y = static_cast<int>(i / 320);
        // The distance is the horizontal and vertical offsets added up, so the allowed area is a
        // diamond around the tap.
        EXPECT_LT(std::abs(x - 160) + std::abs(y - 120), 40) << "marked far from the tap";
    }
    EXPECT_TRUE(std::equal(later.pixels.begin() + 1, later.pixels.end(), plain.pixels.begin() + 1))
        << "the mark stayed";
}

TEST(SdlBackend, MarksOverTheStageInSoftware) {
    expectMarksOverTheStage(false);
}

TEST(SdlBackend, MarksOverTheStageComposited) {
#ifdef __SANITIZE_ADDRESS__
    // The GL driver behind the offscreen renderer keeps allocations it never frees (see the
    // compositor's tests): they are the driver's, not ours.
    __lsan::ScopedDisabler driverAllocations;
#endif
    // Set before any window opens, since the driver is chosen when SDL's video starts. Being
    // declared after the leak disabler, it is destroyed first, so video also shuts down while the
    // disabler still holds.
    test::OffscreenVideo offscreen;
    expectMarksOverTheStage(true);
}

TEST(SdlBackend, KeepAwakeHoldsOffTheScreenSaver) {
    SdlBackendOptions bo;
    bo.window.width = 320;
    bo.window.height = 240;
    PictureCache pictures;
    SdlBackend backend(pictures, bo);
    ASSERT_EQ(backend.openDisplay(), "");
    backend.runtime().setKeepAwake(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // Switched off again to show that the call works both ways and the screen saver is allowed
    // back.
    backend.runtime().setKeepAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // Unlike runWith, this test sets no architecture in the options, so the runtime must answer
    // with that of the build.
    EXPECT_EQ(backend.runtime().processorArchitecture(), AppRuntime::buildArchitecture());
}

}  // namespace
}  // namespace reel
