/*
 * Judges surveys of the stage against what the pictures' notes declare, and returns each fault as
 * a finding with a key and a readable line. Marks are written in picture coordinates, so they go
 * through markPoint or markBox to stage units before anything is compared; questions of covering
 * are settled by sampling points with drawsAt. Staging first gathers the floor, surfaces and
 * joining marks into Places, then judges the resting pictures one by one against them. LineWatch
 * alone keeps state between looks: look() must be given the looks of a scene in order, and
 * settle(nullptr) must close the scene to report the lines still watched.
 */
#include "tools/kidney_check/stage_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "runtime/display/container.h"
#include "runtime/display/display_object.h"
#include "tools/kidney_check/stage_notes.h"

namespace kidney::check {

namespace {

constexpr double kSolid = 0.5;        // a pixel this opaque hides what lies below it
constexpr double kFaceCovered = 0.1;  // a text over more of a face than this covers it
constexpr double kSetUpJump = 30;     // a figure moving further at the set-up frame jumps
const reel::Rect kStage{0, 0, 1024, 768};

const StageNotes& notesOf(const ShownPicture& p) {
    return *p.notes;
}

// The right and lower edges are outside: on the stage, x = 1023.9 is in and x = 1024 is out.
bool inside(const reel::Rect& r, double x, double y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// An object counts as its own descendant, since the walk starts at `o` itself. A null `o` gives
// false.
bool isDescendant(const reel::DisplayObject* o, const reel::DisplayObject* of) {
    for (; o; o = o->parent()) {
        if (o == of) {
            return true;
        }
    }
    return false;
}

// Whether `p` draws a pixel of at least `alpha` at stage point (x, y).
bool drawsAt(const ShownPicture& p, double x, double y, double alpha = kSolid) {
    if (!inside(p.bounds, x, y)) {
        return false;
    }
    reel::Matrix toPicture;
    // Pixels are looked up in picture coordinates, so the stage point goes through the inverse
    // matrix. A picture whose matrix cannot be inverted draws nothing.
    if (!p.toStage.invert(toPicture)) {
        return false;
    }
    double px = 0, py = 0;
    toPicture.apply(x, y, px, py);
    return visibleAt(p, px, py, alpha);
}

struct Point {
    double x = 0, y = 0;
};

Point markPoint(const ShownPicture& p, const std::vector<double>& v) {
    Point out;
    p.toStagePoint(v[0], v[1], out.x, out.y);
    return out;
}

// Maps two opposite corners and puts them in order, so a mirrored picture still gives a positive
// size. For example, "face:-56,-186,112,112" in a picture mirrored at x = 500 maps its x edges to
// 556 and 444, which gives x 444 and width 112. A mark with fewer than four numbers becomes a box
// of no size at its point. Under rotation the result spans only the mapped diagonal.
reel::Rect markBox(const ShownPicture& p, const std::vector<double>& v) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    p.toStagePoint(v[0], v[1], x0, y0);
    p.toStagePoint(v[0] + (v.size() >= 4 ? v[2] : 0), v[1] + (v.size() >= 4 ? v[3] : 0), x1, y1);
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

bool shown(const ShownPicture& p) {
    return p.opacity >= kSolid && !p.text;
}

// Falls back to the object's name when the picture does not say what it shows.
std::string what(const ShownPicture& p) {
    return notesOf(p).is.empty() ? p.name : notesOf(p).is;
}

std::string units(double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", d);
    return text;
}

// How far `p` moved since `before` (by its place on the stage); negative when it was not there.
double movedSince(const ShownPicture& p, const StageSurvey* before) {
    if (!before) {
        return -1;
    }
    for (const ShownPicture& q : before->pictures) {
        if (q.picture == p.picture) {
            // Only the translation is compared, so a picture that turns or scales about its own
            // origin counts as still.
            return std::hypot(p.toStage.tx - q.toStage.tx, p.toStage.ty - q.toStage.ty);
        }
    }
    return -1;
}

const ShownPicture* sameIn(const StageSurvey* s, const ShownPicture& p) {
    if (!s) {
        return nullptr;
    }
    for (const ShownPicture& q : s->pictures) {
        if (q.picture == p.picture) {
            return &q;
        }
    }
    return nullptr;
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The share of what the pictures `group` (indexes into `s`) draw solidly that is on the stage
// and not under something solid drawn after them; the picture covering most goes to `by`.
double seenShare(const StageSurvey& s, const std::vector<size_t>& group, const std::string& is,
                 std::string& by) {
    size_t total = 0, seen = 0;
    std::map<std::string, size_t> covers;
    for (size_t qi : group) {
        const ShownPicture& q = s.pictures[qi];
        // The grid adapts to the picture's size: bounds of 480 by 480 give a step of 20 and about
        // 24 by 24 samples, while small pictures stop at a step of 6. Samples sit at the middle of
        // their cells.
        const double step = std::max(6.0, std::sqrt(q.bounds.width * q.bounds.height) / 24);
        for (double y = q.bounds.y + step / 2; y < q.bounds.y + q.bounds.height; y += step) {
            for (double x = q.bounds.x + step / 2; x < q.bounds.x + q.bounds.width; x += step) {
                if (!drawsAt(q, x, y)) {
                    continue;
                }
                // Counted before the stage test, so that parts beyond the edge lower the share. Of
                // 100 solid samples, 20 off the stage and 30 covered leave 0.5.
                ++total;
                if (!inside(kStage, x, y)) {
                    continue;
                }
                // The search ends at the first picture that covers the sample, so a sample is
                // charged to one picture only. Pictures showing the same `is` are parts of the
                // same thing and do not hide each other.
                const ShownPicture* over = nullptr;
                for (size_t j = qi + 1; j < s.pictures.size() && !over; ++j) {
                    const ShownPicture& a = s.pictures[j];
                    if (a.inScene && notesOf(a).is != is && drawsAt(a, x, y)) {
                        over = &a;
                    }
                }
                if (over) {
                    ++covers[over->name];
                } else {
                    ++seen;
                }
            }
        }
    }
    // With no covering picture at all, the only way to lose samples is off the stage, hence the
    // edge as the answer. The name means something only when the share is below 1.
    const auto most =
        std::max_element(covers.begin(), covers.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    by = most == covers.end() ? "the stage's edge" : most->first;
    // A group without a single solid sample counts as fully seen, which also avoids dividing by
    // zero.
    return total ? static_cast<double>(seen) / static_cast<double>(total) : 1;
}

// `owner` is an index into the survey that Places was built from, so surfaces and anchors must not
// be used with another survey.
struct Surface {
    reel::Rect box;  // a line: its width; its y is where things stand on it
    std::string kind;
    size_t owner;
};

struct Anchor {
    Point at;
    std::string mark;
    size_t owner;
};

// "port" matches as a prefix, so port1 and port2 are both joining marks; the other names must
// match exactly.
bool anchorMark(const std::string& name) {
    static const char* kNames[] = {"chest", "arm", "belly", "hand", "outlet", "hook", "hang"};
    return name.starts_with("port") || std::any_of(std::begin(kNames), std::end(kNames),
                                                   [&](const char* n) { return name == n; });
}

// The reach is kContact (16) on all sides. A top at y 400 from x 100 to 300 holds points from x 84
// to 316 whose y is more than 384 and less than 416.
bool onSurface(const Surface& s, Point p) {
    return p.x >= s.box.x - kContact && p.x <= s.box.x + s.box.width + kContact &&
           std::abs(p.y - s.box.y) < kContact;
}

// Where things stand, sit, lie, rest or join in a survey: the first floor line, the tops, seats
// and beds, and the marks things join at (hands, ports, ...), of the solid pictures in the scene.
struct Places {
    std::optional<reel::Rect> floor;
    std::vector<Surface> surfaces;
    std::vector<Anchor> anchors;

    explicit Places(const StageSurvey& now) {
        for (size_t i = 0; i < now.pictures.size(); ++i) {
            const ShownPicture& p = now.pictures[i];
            // A faded picture offers no support, so what stands on it is judged as if it were not
            // there.
            if (!p.inScene || p.opacity < kSolid) {
                continue;
            }
            for (const auto& [name, v] : notesOf(p).marks) {
                // The first floor with a width and height wins, and later ones are ignored. A
                // "seat" on a sitting figure lands among the surfaces just as a chair's does,
                // which is why the checks below compare `owner` with the picture's own index.
                if (name == "floor" && v.size() >= 4 && !floor) {
                    floor = markBox(p, v);
                } else if ((name == "top" || name == "seat" || name == "bed") && v.size() >= 2) {
                    surfaces.push_back({markBox(p, v), name, i});
                } else if (anchorMark(name)) {
                    anchors.push_back({markPoint(p, v), name, i});
                }
            }
        }
    }
};

// One picture of the survey, judged against the places of the others.
struct Staged {
    // Apart from `i`, the members are references, so a Staged must not outlive the survey, the
    // Places or the `who` string it was made from.
    const StageSurvey& now;
    const Places& places;
    size_t i;  // the picture's index in `now`
    const StageNotes& notes;
    const std::string& who;  // how a finding names it
    const Where& at;

    Point mark(const std::vector<double>& v) const { return markPoint(now.pictures[i], v); }

    // Feet on a top, a seat or a bed, or off the floor line.
    void feet(std::vector<Finding>& out) const {
        const std::vector<double>* feet = notes.mark("feet");
        if (!feet) {
            return;
        }
        const Point f = mark(*feet);
        const auto on =
            std::find_if(places.surfaces.begin(), places.surfaces.end(),
                         [&](const Surface& s) { return s.owner != i && onSurface(s, f); });
        // Furniture is tested before the floor, so feet on a table are reported as that and not
        // also as floating. With the floor from y 600 to 700, feet are accepted from 584 to 716;
        // at 570 they float by 30 units. Without a floor mark in the survey only the furniture
        // test applies.
        const reel::Rect* floor = places.floor ? &*places.floor : nullptr;
        if (on != places.surfaces.end()) {
            out.push_back({who + "on furniture", who + "stands on the " + on->kind + " of " +
                                                     what(now.pictures[on->owner]) + " on " +
                                                     at.frame});
        } else if (floor && f.y < floor->y - kContact) {
            out.push_back({who + "floats", who + "floats: its feet are " + units(floor->y - f.y) +
                                               " units above the floor line, on " + at.frame});
        } else if (floor && f.y > floor->y + floor->height + kContact) {
            out.push_back({who + "below", who + "stands below the floor, on " + at.frame});
        }
    }

    // A figure without feet that sits or lies: on a seat or a bed.
    void seatAndBack(std::vector<Finding>& out) const {
        for (const char* contact : {"seat", "back"}) {
            const std::vector<double>* v = notes.mark(contact);
            // Feet take precedence: a figure that has them is judged by feet() alone, even when it
            // also carries a seat or back mark.
            if (!v || notes.mark("feet")) {
                continue;
            }
            const Point c = mark(*v);
            // The kind must fit the contact: a seat mark needs a "seat" and a back mark needs a
            // "bed", so a "top" satisfies neither.
            const char* wanted = std::string_view(contact) == "seat" ? "seat" : "bed";
            const bool held =
                std::any_of(places.surfaces.begin(), places.surfaces.end(), [&](const Surface& s) {
                    return s.owner != i && s.kind == wanted && onSurface(s, c);
                });
            if (!held) {
                out.push_back(
                    {who + contact,
                     who + (wanted == std::string("seat") ? "sits on no seat" : "lies on no bed") +
                         " on " + at.frame});
            }
        }
    }

    // A thing with a base and no hand holding it by its grip: on a surface, a mark or the floor.
    void base(std::vector<Finding>& out) const {
        const std::vector<double>* grip = notes.mark("grip");
        // Held means that the grip lies within kContact of a hand mark on another picture. Such a
        // thing may hang in the air, so its base is not judged.
        const bool held =
            grip && std::any_of(places.anchors.begin(), places.anchors.end(), [&](const Anchor& a) {
                const Point g = mark(*grip);
                return a.owner != i && a.mark == "hand" &&
                       std::hypot(a.at.x - g.x, a.at.y - g.y) <= kContact;
            });
        const std::vector<double>* base = notes.mark("base");
        if (!base || notes.mark("feet") || held) {
            return;
        }
        const Point b = mark(*base);
        const reel::Rect* floor = places.floor ? &*places.floor : nullptr;
        // Any kind of surface or joining mark of another picture will do, and so will the floor
        // band widened by kContact above and below. With no floor mark, only the first two can
        // hold it.
        const bool rests =
            std::any_of(places.surfaces.begin(), places.surfaces.end(),
                        [&](const Surface& s) { return s.owner != i && onSurface(s, b); }) ||
            std::any_of(places.anchors.begin(), places.anchors.end(),
                        [&](const Anchor& a) {
                            return a.owner != i &&
                                   std::hypot(a.at.x - b.x, a.at.y - b.y) <= kContact;
                        }) ||
            (floor && b.y >= floor->y - kContact && b.y <= floor->y + floor->height + kContact);
        if (!rests) {
            out.push_back({who + "base", who + "rests on nothing, on " + at.frame});
        }
    }

    // A tube's ends: each at a mark of something that is not a tube like it.
    void tubeEnds(std::vector<Finding>& out) const {
        for (const char* end : {"end1", "end2"}) {
            const std::vector<double>* v = notes.mark(end);
            if (!v) {
                continue;
            }
            const Point e = mark(*v);
            const Anchor* nearest = nullptr;
            double best = 1e9;
            for (const Anchor& a : places.anchors) {
                const double d = std::hypot(a.at.x - e.x, a.at.y - e.y);
                // Marks of pictures with the same `is` are left out, so two tubes that touch each
                // other do not count as joined.
                if (a.owner != i && notesOf(now.pictures[a.owner]).is != notes.is && d < best) {
                    best = d;
                    nearest = &a;
                }
            }
            // The nearest mark is kept even when it is out of reach, so the finding can say what
            // the end misses and by how much. `nearest` is null only when no eligible mark was
            // found.
            if (!nearest || best > kContact) {
                out.push_back(
                    {who + end, who + "a tube's end meets nothing it joins" +
                                    (nearest ? " (nearest: the " + nearest->mark + " of " +
                                                   what(now.pictures[nearest->owner]) + ", " +
                                                   units(best) + " units away)"
                                             : std::string()) +
                                    ", on " + at.frame});
            }
        }
    }
};

}  // namespace

std::vector<Finding> LineWatch::look(const StageSurvey& now, const StageSurvey* before,
                                     const Where& at) {
    // Lines whose words have left the stage are settled and dropped first, so the loop below deals
    // only with words still present.
    std::vector<Finding> out = settle(&now);
    for (const ShownPicture& words : now.pictures) {
        const StageNotes& line = notesOf(words);
        if (!words.text || !line.isLine() || !sameIn(before, words)) {
            continue;  // words seen for the first time: what they name may be coming in
        }
        // Lines are matched by object identity. The Line holds a shared pointer to its words, so
        // the address cannot pass to another object while it is watched.
        auto watched = std::find_if(m_lines.begin(), m_lines.end(),
                                    [&](const Line& l) { return l.words == words.keep; });
        if (watched == m_lines.end()) {
            // The line starts with a copy of its declared moving names. They are struck off as
            // movement is seen, and settle() reports what remains.
            m_lines.push_back({words.keep, words.name, at.scene, at.frame, line.moving});
            watched = m_lines.end() - 1;
        }
        // Refreshed on each judged look, because settle() quotes it as the frame where the line
        // was last seen.
        watched->frame = at.frame;
        std::vector<std::string> named;
        // The speaker and the subjects are merged without repeats, so a speaker who also talks of
        // itself is judged once. Movement is measured only for these names, so a data-moving name
        // must appear among them to be struck off.
        if (!line.says.empty()) {
            named.push_back(line.says);
        }
        for (const std::string& n : line.about) {
            if (!listed(named, n)) {
                named.push_back(n);
            }
        }
        const std::string who = at.scene + ": " + words.name + ": its line ";
        for (const std::string& n : named) {
            // One name may be drawn by several pictures, such as a body and its separate parts,
            // and they are judged together.
            std::vector<size_t> group;
            for (size_t i = 0; i < now.pictures.size(); ++i) {
                if (shown(now.pictures[i]) && notesOf(now.pictures[i]).is == n) {
                    group.push_back(i);
                }
            }
            if (group.empty()) {
                out.push_back({who + n + " absent",
                               who + "names " + n + ", which is not on the stage, on " + at.frame});
                // With nothing on the stage there is no share or movement to measure.
                continue;
            }
            std::string by;
            const double seen = seenShare(now, group, n, by);
            if (seen < kLeastSeen) {
                out.push_back({who + n + " hidden",
                               who + "names " + n + ", of which only " + units(seen * 100) +
                                   " % is seen (hidden by " + by + "), on " + at.frame});
            }
            // `most` is the furthest move of any part and `largest` is the move of the part with
            // the biggest bounds. If a 200 by 300 body moves 2 and a 40 by 40 part moves 12, then
            // `most` is 12 and `largest` is 2: enough to count as moving, yet still at rest when
            // the line wants rest.
            double most = 0, largest = 0, largestArea = -1;
            for (size_t qi : group) {
                const ShownPicture& q = now.pictures[qi];
                // A part that was not in the previous look gives -1, which is taken as no movement
                // here.
                const double d = std::max(0.0, movedSince(q, before));
                most = std::max(most, d);
                if (q.bounds.width * q.bounds.height > largestArea) {
                    largestArea = q.bounds.width * q.bounds.height;
                    largest = d;
                }
            }
            if (listed(line.moving, n)) {
                if (most >= kMoving) {
                    // One look with enough movement clears the name for the rest of the line; it
                    // need not move on every look.
                    std::erase(watched->moving, n);
                }
            } else if (largest > kAtRest) {
                out.push_back({who + n + " moves", who + "has " + n + " at rest, but it moves " +
                                                       units(largest) +
                                                       " units while it is said, on " + at.frame});
            }
        }
    }
    return out;
}

std::vector<Finding> LineWatch::settle(const StageSurvey* now) {
    std::vector<Finding> out;
    // The predicate also writes the findings. It runs once per line, so a line is reported at the
    // moment it is dropped and cannot be reported again.
    std::erase_if(m_lines, [&](const Line& l) {
        const bool still =
            now && std::any_of(now->pictures.begin(), now->pictures.end(),
                               [&](const ShownPicture& p) { return p.keep == l.words && p.text; });
        if (still) {
            return false;
        }
        // Empty when everything declared as moving was seen to move, in which case the line goes
        // without a finding.
        for (const std::string& n : l.moving) {
            const std::string who = l.scene + ": " + l.name + ": its line ";
            out.push_back({who + n + " still", who + "has " + n +
                                                   " moving, but it holds still while it is "
                                                   "said (last seen on " +
                                                   l.frame + ")"});
        }
        return true;
    });
    return out;
}

std::vector<Finding> checkFaces(const StageSurvey& now, const Where& at) {
    std::vector<Finding> out;
    for (size_t ti = 0; ti < now.pictures.size(); ++ti) {
        const ShownPicture& words = now.pictures[ti];
        if (!words.text || !words.inScene) {
            continue;
        }
        // Only pictures earlier in the survey are tried, because those are drawn below the words.
        // A face drawn over the text is not covered by it.
        for (size_t fi = 0; fi < ti; ++fi) {
            const ShownPicture& face = now.pictures[fi];
            const std::vector<double>* box = notesOf(face).mark("face");
            if (!box || box->size() < 4 || !shown(face) || !face.inScene) {
                continue;
            }
            // Only the part of the face on the stage counts, so the covered share is measured
            // against what can be seen.
            const reel::Rect r = intersection(markBox(face, *box), kStage);
            if (!overlaps(r, words.bounds)) {
                continue;
            }
            size_t points = 0, under = 0;
            // Samples lie 3 units apart, starting half a step in. A face of 112 by 112 gives 37 by
            // 37, or 1369 points, so 137 of them under the text make a finding.
            for (double y = r.y + 1.5; y < r.y + r.height; y += 3) {
                for (double x = r.x + 1.5; x < r.x + r.width; x += 3) {
                    ++points;
                    // Tests against kVisibleAlpha instead of the default kSolid, and adds 1 for
                    // each point that the words draw.
                    under += drawsAt(words, x, y, kVisibleAlpha);
                }
            }
            if (points && static_cast<double>(under) > kFaceCovered * points) {
                const std::string who = at.scene + ": " + words.name + ": ";
                out.push_back({who + "face " + what(face),
                               who + "text covers the face of " + what(face) + " on " + at.frame});
            }
        }
    }
    return out;
}

std::vector<Finding> checkStaging(const StageSurvey& now, const StageSurvey* before,
                                  const Where& at) {
    std::vector<Finding> out;
    // Built from the whole survey, including pictures still in motion, before any single one is
    // judged.
    const Places places(now);
    for (size_t i = 0; i < now.pictures.size(); ++i) {
        const ShownPicture& p = now.pictures[i];
        if (!p.inScene || !shown(p) || notesOf(p).marks.empty()) {
            continue;
        }
        const double moved = movedSince(p, before);
        // A negative distance means the picture was not in the previous look. A shift of 3 across
        // and 4 down makes 5, which is over the limit of 2, so that picture waits for a later
        // look. With `before` null nothing is skipped here.
        if (before && (moved < 0 || moved > 2)) {
            continue;  // on its way: judged where it comes to rest
        }
        const std::string who = at.scene + ": " + what(p) + " (" + p.name + "): ";
        const Staged staged{now, places, i, notesOf(p), who, at};
        // The four checks are independent and return without a finding when the marks they need
        // are missing, so their order only sets the order of findings.
        staged.feet(out);
        staged.seatAndBack(out);
        staged.base(out);
        staged.tubeEnds(out);
    }
    return out;
}

std::vector<Finding> checkSpotBubble(const StageSurvey& now, const reel::DisplayObject& clip,
                                     const Where& at) {
    std::vector<Finding> out;
    for (const ShownPicture& words : now.pictures) {
        // Restricts the rule to line words inside the clip; other text on the stage is left to the
        // other rules.
        if (!words.text || !notesOf(words).isLine() || !isDescendant(words.picture, &clip)) {
            continue;
        }
        const std::string& says = notesOf(words).says;
        for (const ShownPicture& item : now.pictures) {
            const StageNotes& n = notesOf(item);
            // The spot's own picture: not a speaker's mouth laid over the clip.
            if (!shown(item) || !isDescendant(item.picture, &clip) ||
                (n.marks.empty() && n.is == says) || !overlaps(words.bounds, item.bounds)) {
                continue;
            }
            // Overlapping bounds are only a first sift, since a bubble's corners may be empty. The
            // finding needs both pictures to draw within the bubble's bounds.
            if (bothDrawIn(words, item, words.bounds, 3, 0, kSolid)) {
                const std::string who = at.scene + ": " + words.name + ": ";
                out.push_back({who + "own item", who + "the bubble covers its own item " +
                                                     what(item) + " on " + at.frame});
            }
        }
    }
    return out;
}

std::vector<FigureSeen> figuresOf(const StageSurvey& s) {
    std::vector<FigureSeen> out;
    for (const ShownPicture& p : s.pictures) {
        const std::vector<double>* face = notesOf(p).mark("face");
        // A face given as a bare point has no middle to compare, and a picture without `is` could
        // not be matched between two moments, so both are left out.
        if (!face || face->size() < 4 || !shown(p) || !p.inScene || notesOf(p).is.empty()) {
            continue;
        }
        const reel::Rect r = markBox(p, *face);
        out.push_back({notesOf(p).is, r.x + r.width / 2, r.y + r.height / 2});
    }
    return out;
}

std::vector<Finding> checkSetUpFigures(const std::vector<FigureSeen>& before,
                                       const std::vector<FigureSeen>& after, const Where& at) {
    std::vector<Finding> out;
    // Marks the figures already paired, so that two alike figures before cannot both claim the
    // same one after.
    std::vector<bool> matched(after.size(), false);
    for (const FigureSeen& b : before) {
        // after.size() stands for "no match yet", as it is never a valid index.
        size_t best = after.size();
        double distance = 1e9;
        for (size_t i = 0; i < after.size(); ++i) {
            const double d = std::hypot(after[i].x - b.x, after[i].y - b.y);
            // Takes the nearest free figure with the same `is`, in the order of `before`. With two
            // alike at x 100 and 400 before, and 110 and 460 after, the first pairs at 10 units
            // and passes, while the second pairs at 60 and is reported as a jump.
            if (!matched[i] && after[i].is == b.is && d < distance) {
                best = i;
                distance = d;
            }
        }
        const std::string who = at.scene + ": " + b.is + ": ";
        if (best == after.size()) {
            out.push_back({who + "vanishes", who + "vanishes at the set-up frame, " + at.frame});
            continue;
        }
        matched[best] = true;
        if (distance > kSetUpJump) {
            out.push_back({who + "jumps", who + "jumps " + units(distance) +
                                              " units at the set-up frame, " + at.frame});
        }
    }
    // Whatever is still unpaired had no counterpart before, so this pass must come after all
    // pairing is done.
    for (size_t i = 0; i < after.size(); ++i) {
        if (!matched[i]) {
            const std::string who = at.scene + ": " + after[i].is + ": ";
            out.push_back({who + "appears", who + "appears at the set-up frame, " + at.frame});
        }
    }
    return out;
}

}  // namespace kidney::check
