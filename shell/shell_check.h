#pragma once

// Checks the shell movie against what the shell's code reaches in it: its root class and four
// frames, the objects on each screen's frame, the sound classes and the lengths of the two
// narration clips.

#include <string>
#include <vector>

namespace reel {
struct Movie;
}

namespace kidney {

// Appends one line per fault: "shell: <item>: <what>".
void checkShellMovie(const reel::Movie& movie, std::vector<std::string>& faults);

}  // namespace kidney
