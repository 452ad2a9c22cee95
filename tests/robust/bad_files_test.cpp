// Damaged files in a copy of the package. A scene file that is missing, truncated, corrupt or
// made to exhaust memory gives a failed load when the child walks into it: no completion, the
// scene on view stays, frozen, one trace line names the file and the fault, and the child can
// still step back and on, close, and open another topic. A damaged shell movie stops kidney-run
// at its start with one line on standard error and a non-zero exit.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/movie/movie_archive.h"
#include "runtime/movie/movie_manifest.h"
#include "runtime/movie/movie_reader.h"
#include "tests/robust/robust_support.h"
#include "tests/runtime/movie_test_zip.h"

extern char** environ;

namespace kidney::robust {
namespace {

namespace fs = std::filesystem;
using reel::test::ZipEntry;

constexpr uint32_t kMiB = 1024 * 1024;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The movie of a package file, with its assets, as the real reader reads it.
reel::Movie readMovie(const fs::path& path) {
    reel::ReadResult read = reel::readMovieFile(path);
    if (!read.ok()) {
        throw std::runtime_error(read.error());
    }
    return *read.movie;
}

// The archive of `movie` with stored entries, `movie.json` first; `replace` may swap any entry
// (by name) for a hand-made one.
std::string archiveOf(const reel::Movie& movie, const std::string& manifest,
                      const std::function<std::optional<ZipEntry>(const std::string&)>& replace) {
    std::vector<ZipEntry> entries;
    auto add = [&](const std::string& name, const std::string& bytes) {
        std::optional<ZipEntry> swapped = replace ? replace(name) : std::nullopt;
        entries.push_back(swapped ? *swapped : ZipEntry::stored(name, bytes));
    };
    add("movie.json", manifest);
    for (const auto& [name, bytes] : movie.assets) {
        add(name, *bytes);
    }
    return reel::test::makeZip(entries);
}

// A damage that does not apply to a file (a sound damaged in a movie without sounds).
struct NotApplicable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string firstAsset(const reel::Movie& movie, const std::string& ending) {
    for (const auto& [name, bytes] : movie.assets) {
        if (name.ends_with(ending)) {
            return name;
        }
    }
    throw NotApplicable("the movie has no asset ending in " + ending);
}

// A movie file with one asset's bytes replaced, written by the real writer (the reader does not
// decode assets, so the writer takes them) into a folder of this process's own: the cases run
// in parallel processes, all damaging files of the same package.
std::string withAsset(const fs::path& file, const std::string& ending, std::string bytes) {
    reel::Movie movie = readMovie(file);
    movie.assets[firstAsset(movie, ending)] = std::make_shared<const std::string>(std::move(bytes));
    const TempDir scratch("damaged_movie");
    const fs::path out = scratch.path() / file.filename();
    if (std::string fault = reel::writeMovieFile(movie, out); !fault.empty()) {
        throw std::runtime_error(fault);
    }
    return readBytes(out);
}

// One way of damaging a movie file: the new bytes of the file, or nullopt to remove it.
struct Damage {
    const char* name;
    std::function<std::optional<std::string>(const fs::path& file)> make;
    const char* fault;  // a part of the fault the trace line gives
};

std::string truncated(const fs::path& file, size_t keep) {
    return readBytes(file).substr(0, keep);
}

std::string damagedDirectory(const fs::path& file) {
    std::string bytes = readBytes(file);
    // The end record's last fields give where the central directory starts.
    const size_t end = bytes.rfind("PK\x05\x06");
    if (end == std::string::npos || end + 20 > bytes.size()) {
        throw std::runtime_error("no end record");
    }
    uint32_t at = 0;
    for (int i = 3; i >= 0; --i) {
        at = at << 8 | static_cast<unsigned char>(bytes[end + 16 + static_cast<size_t>(i)]);
    }
    for (size_t i = at; i < at + 46 && i < end; ++i) {
        bytes[i] = '\x5a';
    }
    return bytes;
}

std::string badManifest(const fs::path& file, const std::string& text) {
    reel::Movie movie = readMovie(file);
    return archiveOf(movie, text, nullptr);
}

// The checksum of `count` zero bytes, which a zero bomb needs to read through to its end.
uint32_t zerosCrc(uint32_t count) {
    static std::map<uint32_t, uint32_t> known;
    if (!known.count(count)) {
        const std::string zeros(count, '\0');
        known[count] = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(count)));
    }
    return known[count];
}

// Every entry named by `names` inflates to `zeros` zero bytes while its header claims a few.
std::string inflating(const fs::path& file, std::vector<std::string> names, uint32_t zeros) {
    reel::Movie movie = readMovie(file);
    return archiveOf(movie, reel::writeManifest(movie), [&](const std::string& name) {
        std::optional<ZipEntry> e;
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            e = ZipEntry::zeroBomb(name, zeros, 1000);
            e->crc = zerosCrc(zeros);
        }
        return e;
    });
}

std::vector<std::string> pictureAssets(const fs::path& file, size_t count) {
    reel::Movie movie = readMovie(file);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : movie.assets) {
        if (name.ends_with(".svg") && names.size() < count) {
            names.push_back(name);
        }
    }
    return names;
}

// The manifest of the movie changed as `change` says, packed without the writer's check.
std::string changedManifest(const fs::path& file, const std::function<void(reel::Movie&)>& change) {
    reel::Movie movie = readMovie(file);
    change(movie);
    return archiveOf(movie, reel::writeManifest(movie), nullptr);
}

std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) {
        s += open;
    }
    for (int i = 0; i < depth; ++i) {
        s += close;
    }
    return s;
}

const std::vector<Damage>& damages() {
    static const std::vector<Damage> table = {
        {"missing", [](const fs::path&) { return std::optional<std::string>(); }, "no such file"},
        {"empty", [](const fs::path& f) { return truncated(f, 0); }, "the file is empty"},
        {"first_byte", [](const fs::path& f) { return truncated(f, 1); }, "not a movie file"},
        {"first_100_bytes", [](const fs::path& f) { return truncated(f, 100); },
         "not a movie file"},
        {"half", [](const fs::path& f) { return truncated(f, fs::file_size(f) / 2); },
         "not a movie file"},
        {"all_but_the_last_byte",
         [](const fs::path& f) { return truncated(f, fs::file_size(f) - 1); }, "not a movie file"},
        {"not_a_zip",
         [](const fs::path&) { return std::string("this is a drawing of a kidney\n"); },
         "not a movie file"},
        {"damaged_directory", [](const fs::path& f) { return damagedDirectory(f); },
         "not a movie file"},
        {"bad_json",
         [](const fs::path& f) {
             return badManifest(f, "{\"format\": 1, \"name\": \"x\", \"symbols\": [");
         },
         "movie.json"},
        {"json_not_a_movie", [](const fs::path& f) { return badManifest(f, "[1, 2, 3]"); },
         "movie.json"},
        {"bad_svg",
         [](const fs::path& f) {
             return withAsset(f, ".svg", "<svg xmlns='http://www.w3.org/2000/svg'><g><rect");
         },
         "picture"},
        {"bad_opus",
         [](const fs::path& f) {
             return withAsset(f, ".opus", "OggS" + std::string(4000, '\x17'));
         },
         "sound"},
        {"entry_inflating_past_its_size",
         [](const fs::path& f) { return inflating(f, pictureAssets(f, 1), 80 * kMiB); },
         "inflates past the"},
        {"manifest_inflating_past_its_size",
         [](const fs::path& f) { return inflating(f, {"movie.json"}, 24 * kMiB); },
         "movie.json inflates past the"},
        {"entries_inflating_past_the_total",
         [](const fs::path& f) { return inflating(f, pictureAssets(f, 5), 60 * kMiB); },
         "inflates past the"},
        {"huge_svg",
         [](const fs::path& f) {
             return withAsset(f, ".svg",
                              "<svg xmlns='http://www.w3.org/2000/svg' width='50000000' "
                              "height='50000000'><rect width='9' height='9'/></svg>");
         },
         "size"},
        {"huge_picture_bounds",
         [](const fs::path& f) {
             return changedManifest(f, [](reel::Movie& m) {
                 for (reel::Symbol& s : m.symbols) {
                     if (s.kind == reel::SymbolKind::Picture) {
                         s.bounds = {0, 0, 4e5, 4e5};
                         break;
                     }
                 }
             });
         },
         "bounds"},
        {"deep_json", [](const fs::path& f) { return badManifest(f, nested("[", "]", 200000)); },
         "movie.json"},
        {"deep_symbols",
         [](const fs::path& f) {
             return changedManifest(f, [](reel::Movie& m) {
                 // A chain of 200 clips, each placing the next, placed on the root timeline.
                 const int first = static_cast<int>(m.symbols.size());
                 for (int i = 0; i < 200; ++i) {
                     reel::Symbol s;
                     s.id = "chain" + std::to_string(i);
                     s.kind = reel::SymbolKind::Clip;
                     if (i + 1 < 200) {
                         reel::Placement p;
                         p.symbol = first + i + 1;
                         p.keys.push_back({});
                         s.placements.push_back(p);
                     }
                     m.symbols.push_back(s);
                 }
                 reel::Placement p;
                 p.symbol = first;
                 p.keys.push_back({});
                 m.symbols[static_cast<size_t>(m.rootSymbol)].placements.push_back(p);
             });
         },
         "nest"},
        {"deep_svg",
         [](const fs::path& f) {
             return withAsset(f, ".svg",
                              "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>" +
                                  nested("<g>", "</g>", 100000) + "</svg>");
         },
         "picture"},
    };
    return table;
}

// One copy of the package for the whole program; each case damages one file and puts it back.
class PackageCopy {
  public:
    static const fs::path& path() {
        static PackageCopy copy;
        return copy.m_dir.path();
    }

  private:
    PackageCopy() : m_dir("bad_files") {
        fs::copy(packageDir(), m_dir.path(), fs::copy_options::recursive);
    }
    TempDir m_dir;
};

class DamagedFile {
  public:
    DamagedFile(const std::string& address, const Damage& damage)
        : m_file(PackageCopy::path() / address), m_original(packageDir() / address) {
        std::optional<std::string> bytes = damage.make(m_original);
        if (bytes) {
            writeBytes(m_file, *bytes);
        } else {
            fs::remove(m_file);
        }
    }
    ~DamagedFile() { fs::copy_file(m_original, m_file, fs::copy_options::overwrite_existing); }
    DamagedFile(const DamagedFile&) = delete;
    DamagedFile& operator=(const DamagedFile&) = delete;

  private:
    fs::path m_file;
    fs::path m_original;
};

struct SceneCase {
    const char* scene;
    const Damage* damage;
};

void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.scene << " " << c.damage->name;
}

std::vector<SceneCase> sceneCases() {
    std::vector<SceneCase> cases;
    // Every damage on a hotspot scene in the middle of its topic, on the only scene of a topic
    // and on the last scene of the renography topic, reached through the own right button of
    // renografi_sp; both go into target_taske.
    for (const char* scene : {"hdialyse3", "intensivafd1", "renografi_farve"}) {
        for (const Damage& d : damages()) {
            cases.push_back({scene, &d});
        }
    }
    // A missing and a cut-off file for every other scene.
    for (const SceneInfo& s : sceneCatalogue()) {
        if (s.name != "hdialyse3" && s.name != "intensivafd1" && s.name != "renografi_farve") {
            cases.push_back({s.name.data(), &damages()[0]});
            cases.push_back({s.name.data(), &damages()[4]});
        }
    }
    return cases;
}

std::vector<std::string> loadFailures(const std::vector<AppNote>& notes) {
    std::vector<std::string> lines;
    for (const AppNote& n : notes) {
        if (n.kind == AppNote::Trace && n.text.starts_with("Load failed: ")) {
            lines.push_back(n.text);
        }
    }
    return lines;
}

size_t completions(const std::vector<AppNote>& notes) {
    return static_cast<size_t>(std::count_if(notes.begin(), notes.end(), [](const AppNote& n) {
        return n.kind == AppNote::LoadCompleted;
    }));
}

class BadSceneFile : public ::testing::TestWithParam<SceneCase> {
  protected:
    // After a step into the damaged scene: one line naming it and the fault, nothing arrives,
    // and the scene on view (none for a topic's first scene) stays, frozen.
    void expectFailedLoad(Child& child, const std::string& before) {
        child.app().tick(24);
        const std::vector<AppNote> notes = child.app().takeNotes();
        const std::vector<std::string> failed = loadFailures(notes);
        ASSERT_EQ(failed.size(), 1u);
        const std::string prefix = "Load failed: " + m_address + ": ";
        EXPECT_TRUE(failed[0].starts_with(prefix)) << failed[0];
        EXPECT_NE(failed[0].find(GetParam().damage->fault), std::string::npos) << failed[0];
        EXPECT_EQ(failed[0].find('\n'), std::string::npos);
        EXPECT_EQ(completions(notes), 0u);
        if (before.empty()) {
            EXPECT_EQ(child.app().shellFrame(), Shell::kMenuFrame);
            EXPECT_TRUE(child.scenesOnView().empty());
        } else {
            EXPECT_EQ(child.app().shellFrame(), Shell::kPlayerFrame);
            ASSERT_EQ(child.sceneNamesOnView(), std::vector<std::string>{before});
            const reel::Clip* frozen = child.sceneOnView();
            EXPECT_TRUE(frozen && !frozen->isPlaying());
        }
    }

    void expectOnView(Child& child, const SceneInfo& scene) {
        EXPECT_EQ(child.sceneNamesOnView(), std::vector<std::string>{std::string(scene.name)});
    }

    std::string m_address;
};

TEST_P(BadSceneFile, FailsCleanlyAndTheChildGoesOn) {
    ROBUST_NEED_PACKAGE();
    const SceneInfo& scene = *findScene(GetParam().scene);
    m_address = sceneAddress(scene.name);
    const std::vector<const SceneInfo*> topic = topicScenes(scene.topic);
    const size_t index = static_cast<size_t>(scene.number - 1);
    std::unique_ptr<DamagedFile> damaged;
    try {
        damaged = std::make_unique<DamagedFile>(m_address, *GetParam().damage);
    } catch (const NotApplicable& e) {
        GTEST_SKIP() << e.what();
    }

    Child child(PackageCopy::path());
    ASSERT_TRUE(child.toMenu());
    ASSERT_TRUE(child.openTopic(scene.topic));
    for (size_t i = 1; i < index; ++i) {
        ASSERT_TRUE(child.stepForward());
    }
    if (index > 0) {
        expectOnView(child, *topic[index - 1]);
        child.app().takeNotes();
        ASSERT_TRUE(child.stepForward());
    }
    const std::string before = index > 0 ? std::string(topic[index - 1]->name) : "";
    ASSERT_NO_FATAL_FAILURE(expectFailedLoad(child, before));

    // Back (where the scene on view shows the left arrow) and into the damaged scene again.
    if (index > 0 && child.shown("leftBtn")) {
        ASSERT_TRUE(child.stepBack());
        expectOnView(child, *topic[index - 1]);
        child.app().takeNotes();
        ASSERT_TRUE(child.stepForward());
        ASSERT_NO_FATAL_FAILURE(expectFailedLoad(child, before));
    }
    // On past it, where the right arrow shows.
    if (index > 0 && child.shown("rightBtn")) {
        ASSERT_TRUE(child.app().tapShellObject("rightBtn"));
        child.app().tick(Child::kArrivalTicks);
        if (index + 1 < topic.size()) {
            expectOnView(child, *topic[index + 1]);
        } else {
            EXPECT_TRUE(child.shown("noscene"));
        }
    }
    // Close: the menu, and nothing arrives later.
    ASSERT_TRUE(child.close());
    child.app().tick(48);
    EXPECT_EQ(child.app().shellFrame(), Shell::kMenuFrame);
    EXPECT_TRUE(child.scenesOnView().empty());
    child.app().takeNotes();
    // Another topic opens as ever.
    const int other = scene.topic == 1 ? 2 : 1;
    ASSERT_TRUE(child.openTopic(other));
    expectOnView(child, *topicScenes(other).front());
}

std::string caseName(const ::testing::TestParamInfo<SceneCase>& info) {
    return std::string(info.param.scene) + "_" + info.param.damage->name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, BadSceneFile, ::testing::ValuesIn(sceneCases()), caseName);

// kidney-run on the package copy: its exit status and what it wrote to each stream.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

RunResult runKidneyRun() {
    TempDir io("bad_shell_io");
    const std::string out = (io.path() / "out").string();
    const std::string err = (io.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = KIDNEY_RUN;
    std::string packageFlag = "--package";
    std::string package = PackageCopy::path().string();
    char* argv[] = {program.data(), packageFlag.data(), package.data(), nullptr};
    // Under the leak sanitizer, its list of suppressions used would add lines to stderr.
    std::vector<std::string> env;
    bool lsan = false;
    for (char** e = environ; *e; ++e) {
        env.emplace_back(*e);
        if (env.back().starts_with("LSAN_OPTIONS=")) {
            env.back() += ":print_suppressions=0";
            lsan = true;
        }
    }
    if (!lsan) {
        env.emplace_back("LSAN_OPTIONS=print_suppressions=0");
    }
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    RunResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        waitpid(pid, &result.status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readBytes(out);
    result.err = readBytes(err);
    return result;
}

void PrintTo(const Damage* d, std::ostream* out) {
    *out << d->name;
}

class BadShellFile : public ::testing::TestWithParam<const Damage*> {};

TEST_P(BadShellFile, StopsTheRunnerAtItsStart) {
    ROBUST_NEED_PACKAGE();
    DamagedFile damaged("shell.reel", *GetParam());
    const RunResult run = runKidneyRun();
    ASSERT_TRUE(WIFEXITED(run.status)) << "kidney-run did not exit by itself: " << run.status;
    EXPECT_NE(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.back() == '\n') << run.err;
    EXPECT_NE(run.err.find("shell.reel"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam()->fault), std::string::npos) << run.err;
}

std::vector<const Damage*> shellDamages() {
    std::vector<const Damage*> picked;
    for (const Damage& d : damages()) {
        const std::string name = d.name;
        if (name == "missing" || name == "half" || name == "first_100_bytes" ||
            name == "bad_json" || name == "json_not_a_movie" || name == "bad_opus") {
            picked.push_back(&d);
        }
    }
    return picked;
}

std::string shellCaseName(const ::testing::TestParamInfo<const Damage*>& info) {
    return info.param->name;
}

INSTANTIATE_TEST_SUITE_P(Shell, BadShellFile, ::testing::ValuesIn(shellDamages()), shellCaseName);

}  // namespace
}  // namespace kidney::robust
