#pragma once

// The content check: the app played headless from a package, as a child meets it, topic by
// topic and scene by scene, with its mix rendered and its stage surveyed. It fails content that
// a child cannot follow or use:
//   - an introduction with a silence over 3 s (from the scene's arrival to the frame where its
//     taps work, or to a film's hand-over);
//   - an invitation said too early: over 2 s of silence just before the taps work;
//   - a screen that must speak (colouring page, question page, the intensive-care chooser)
//     silent for its first 2 s;
//   - a text (a picture whose SVG has a <text> element) covered by anything drawn above it,
//     cut by the stage edge, or overlapping another text;
//   - a tap target under 88 x 88 stage units, controls that overlap, scene art drawn over a
//     shell control, a title overlay covering start_btn.
// One line per fault, naming the scene, the object and the frame.

#include <filesystem>
#include <string>
#include <vector>

namespace reel {
struct HeadlessOptions;
}

namespace kidney::check {

// Silence is a tick of the mix (1/24 s) whose level is below this.
inline constexpr double kSilenceDbfs = -50;
inline constexpr double kLongestSilenceSeconds = 3;
inline constexpr double kLongestInvitationGapSeconds = 2;
inline constexpr double kSpeakWithinSeconds = 2;
inline constexpr double kSmallestTarget = 88;

std::vector<std::string> checkContent(const std::filesystem::path& package);
// The same, played with the harness's `options` (its package, architecture and load ticks).
std::vector<std::string> checkContent(const reel::HeadlessOptions& options);

// The silences of a run of per-tick levels (dBFS), as [first, last] tick indexes.
struct Silence {
    size_t first = 0;
    size_t last = 0;
    size_t ticks() const { return last - first + 1; }
};
std::vector<Silence> silences(const std::vector<double>& levels);

}  // namespace kidney::check
