#pragma once

// The seven scene events: named events without payload that a scene movie dispatches on its own
// root timeline, and the only way a scene talks to the shell. Names are compared exactly.

namespace kidney::scene_events {

// Arrow requests, made by every root timeline on its frame 2, the right one first.
inline constexpr const char kRightArrowOn[] = "RightArrowON";
inline constexpr const char kRightArrowOff[] = "RightArrowOFF";
inline constexpr const char kLeftArrowOn[] = "LeftArrowON";
inline constexpr const char kLeftArrowOff[] = "LeftArrowOFF";

// Close requests: each ends the scene's visit.
inline constexpr const char kCloseSceneByRightClick[] = "closeSceneByRightClick";
inline constexpr const char kCloseSceneByFinish[] = "closeSceneByFinish";
inline constexpr const char kCloseSceneByClick[] = "closeSceneByClick";

}  // namespace kidney::scene_events
