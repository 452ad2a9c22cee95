// For the real-window test: walks the app headless to the screens the test clicks through,
// printing where (in screen pixels) the start button and a topic button are, and drawing each
// screen as the window would show it.
//
//   window_probe PACKAGE OUT_DIR WIDTH HEIGHT TOPIC
//
// prints "start X Y" and "topic X Y"; writes OUT_DIR/title.png, menu.png and, since the scene
// moves on while the window is watched, scene_00.png ... for its first seconds.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/headless/headless_session.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/renderer.h"
#include "shell/app_classes.h"
#include "tests/window/stage_points.h"

namespace {

int fail(const std::string& line) {
    std::cerr << "window_probe: " << line << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        return fail("usage: window_probe PACKAGE OUT_DIR WIDTH HEIGHT TOPIC");
    }
    const std::string out = argv[2];
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const std::string topic = argv[5];

    reel::HeadlessSession session({argv[1]});
    reel::Player& player = session.player();
    kidney::registerAppClasses(player.classes(), session.runtime());
    if (std::string error = player.startMain("shell.reel"); !error.empty()) {
        return fail(error);
    }

    reel::Renderer renderer(session.pictures());
    reel::FrameBuffer frame(width, height);
    auto draw = [&](const std::string& name) {
        renderer.render(player, frame);
        return reel::writePng(frame, out + "/" + name);
    };
    auto click = [&](const std::string& path, const std::string& label) {
        auto p = kidney::test::tapPoint(player, path);
        if (!p) {
            return false;
        }
        reel::StagePoint at = kidney::test::toOutput(player, *p, width, height);
        std::cout << label << ' ' << static_cast<int>(at.x) << ' ' << static_cast<int>(at.y)
                  << '\n';
        player.tapAt(p->x, p->y);
        return true;
    };
    auto tickUntil = [&](int frameNumber) {
        for (int i = 0; i < 24 * 10 && kidney::test::mainFrame(player) != frameNumber; ++i) {
            player.tick();
        }
        return kidney::test::mainFrame(player) == frameNumber;
    };

    player.tick();
    if (!tickUntil(2)) {
        return fail("the shell never showed its title screen");
    }
    player.tick();
    player.tick();
    if (std::string e = draw("title.png"); !e.empty()) {
        return fail(e);
    }
    if (!click("start_btn", "start")) {
        return fail("no point reaches start_btn");
    }
    if (!tickUntil(3)) {
        return fail("the start button did not lead to the menu");
    }
    player.tick();
    if (std::string e = draw("menu.png"); !e.empty()) {
        return fail(e);
    }
    if (!click(topic, "topic")) {
        return fail("no point reaches " + topic);
    }
    player.tick();
    if (!click(topic, "topic")) {
        return fail("no point reaches " + topic + " the second time");
    }
    if (!tickUntil(4)) {
        return fail(topic + " opened no scene");
    }
    // Every tick while the scene fades in, then every few ticks.
    for (int i = 0, ticks = 0; ticks < 24 * 8; ++i) {
        const int step = ticks < 24 * 2 ? 1 : 4;
        for (int t = 0; t < step; ++t) {
            player.tick();
        }
        ticks += step;
        char name[32];
        std::snprintf(name, sizeof name, "scene_%02d.png", i);
        if (std::string e = draw(name); !e.empty()) {
            return fail(e);
        }
    }
    return 0;
}
