/*
 * Reads a picture's notes from the opening `<svg` tag of its asset text and keeps the result for
 * later askers. parseStageNotes cuts out that tag, pulls each attribute's quoted value with
 * attribute(), and splits it with names() or readMarks(). stageNotes finds the asset through the
 * picture's movie and parses it on the first request only, keeping the parsed notes in a table
 * shared by all callers under one mutex.
 */
#include "tools/kidney_check/stage_notes.h"

#include <charconv>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "runtime/display/display_object.h"
#include "runtime/load/loaded_movie.h"

namespace kidney::check {

namespace {

// Budgets: a picture's notes are a few names and marks; anything beyond is not read.
constexpr size_t kMaxOpeningTag = 8192;
constexpr size_t kMaxMarks = 64;
constexpr size_t kMaxNumbers = 6;
constexpr size_t kMaxNames = 16;

// The value of attribute `name` in the opening tag `tag`, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
    // A hit counts only with white space before it and `="` after it. Otherwise the search resumes
    // one character on, so a longer attribute name or a value that merely contains `name` is
    // passed over.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool starts =
            at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
        const size_t eq = at + name.size();
        if (!starts || eq + 1 >= tag.size() || tag[eq] != '=' || tag[eq + 1] != '"') {
            continue;
        }
        const size_t end = tag.find('"', eq + 2);
        if (end == std::string_view::npos) {
            return {};
        }
        return tag.substr(eq + 2, end - eq - 2);
    }
    return {};
}

std::vector<std::string> names(std::string_view list) {
    std::vector<std::string> out;
    // Empty items are dropped and do not count towards the limit: "a,,b" gives a and b. Spaces are
    // not trimmed, so they become part of a name.
    while (!list.empty() && out.size() < kMaxNames) {
        const size_t comma = list.find(',');
        const std::string_view one = list.substr(0, comma);
        if (!one.empty()) {
            out.emplace_back(one);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return out;
}

// "face:-56,-186,112,112 feet:0,125" -> {face: [...], feet: [...]}; a malformed mark is left out.
void readMarks(std::string_view text, StageNotes& notes) {
    while (!text.empty() && notes.marks.size() < kMaxMarks) {
        const size_t space = text.find(' ');
        const std::string_view item = text.substr(0, space);
        const size_t colon = item.find(':');
        if (colon != std::string_view::npos && colon > 0) {
            std::vector<double> values;
            std::string_view rest = item.substr(colon + 1);
            bool ok = true;
            // Numbers past the sixth are ignored and the mark is kept with its first six.
            while (ok && !rest.empty() && values.size() < kMaxNumbers) {
                const size_t comma = rest.find(',');
                const std::string_view number = rest.substr(0, comma);
                double v = 0;
                const auto [end, error] =
                    std::from_chars(number.data(), number.data() + number.size(), v);
                // The whole piece must be a number: "12px" stops early and an empty piece fails to
                // parse, and either one drops the mark.
                ok = error == std::errc() && end == number.data() + number.size();
                values.push_back(v);
                rest =
                    comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
            // Every stored mark has at least two numbers. The rules index v[0] and v[1] on the
            // strength of this.
            if (ok && values.size() >= 2) {
                // emplace keeps the first mark when a name occurs twice.
                notes.marks.emplace(std::string(item.substr(0, colon)), std::move(values));
            }
        }
        if (space == std::string_view::npos) {
            break;
        }
        text.remove_prefix(space + 1);
    }
}

}  // namespace

const std::vector<double>* StageNotes::mark(std::string_view name) const {
    const auto it = marks.find(name);
    return it == marks.end() ? nullptr : &it->second;
}

StageNotes parseStageNotes(std::string_view svg) {
    StageNotes notes;
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) {
        return notes;
    }
    const size_t close = svg.find('>', open);
    // A tag over the budget gives empty notes rather than partly read ones.
    if (close == std::string_view::npos || close - open > kMaxOpeningTag) {
        return notes;
    }
    const std::string_view tag = svg.substr(open, close - open);
    notes.is = attribute(tag, "data-is");
    notes.says = attribute(tag, "data-says");
    notes.about = names(attribute(tag, "data-about"));
    notes.moving = names(attribute(tag, "data-moving"));
    readMarks(attribute(tag, "data-marks"), notes);
    return notes;
}

const StageNotes& stageNotes(const reel::Picture& picture) {
    // Keyed by the asset's text, which is held here so that its address names it for good.
    static std::mutex lock;
    static std::unordered_map<const std::string*,
                              std::pair<std::shared_ptr<const std::string>, StageNotes>>
        read;
    static const StageNotes none;
    const auto& assets = picture.movie()->def->assets;
    const auto it = assets.find(picture.symbol().asset);
    if (it == assets.end() || !it->second) {
        return none;
    }
    // Parsing happens under the lock too, so no other thread can meet an entry that is still
    // unfilled.
    const std::lock_guard<std::mutex> guard(lock);
    auto [at, fresh] = read.try_emplace(it->second.get());
    if (fresh) {
        at->second = {it->second, parseStageNotes(*it->second)};
    }
    // The reference outlives the lock: entries are never erased, and an unordered_map does not
    // move its elements when it grows.
    return at->second.second;
}

}  // namespace kidney::check
