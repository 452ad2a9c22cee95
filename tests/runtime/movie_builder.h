/*
 * Assembles a Movie symbol by symbol and wraps a copy of it as a LoadedMovie, with no archive,
 * manifest text or sound decoding in between. Adding a symbol returns its index in the symbol
 * list; later calls take that index to hang placements, actions and sounds on it, so a container
 * is added before its contents. build() copies what has been gathered, so the builder can go on
 * changing without touching movies already built.
 */
#pragma once

// Builds small movies in code for tests.

#include <memory>
#include <string>

#include "runtime/load/loaded_movie.h"
#include "runtime/movie/movie.h"

namespace reel::test {

class MovieBuilder {
  public:
    explicit MovieBuilder(std::string name = "test") { m_movie.name = std::move(name); }

    int picture(const std::string& id, Rect bounds) {
        Symbol s;
        s.id = id;
        s.kind = SymbolKind::Picture;
        s.asset = "pictures/" + id + ".svg";
        s.bounds = bounds;
        m_movie.assets[s.asset] = std::make_shared<const std::string>(
            "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
            "<rect width='10' height='10'/></svg>");
        return add(std::move(s));
    }
    int clip(const std::string& id, int frames, const std::string& className = {}) {
        Symbol s;
        s.id = id;
        s.kind = SymbolKind::Clip;
        s.frameCount = frames;
        s.className = className;
        return add(std::move(s));
    }
    int button(const std::string& id, Rect hit) {
        Symbol s;
        s.id = id;
        s.kind = SymbolKind::Button;
        s.hitArea = hit;
        return add(std::move(s));
    }
    // The reference points into the symbol's placement list and holds only until the next place()
    // into the same symbol, which may reallocate the list. Set further fields on it at once.
    Placement& place(int into, int symbol, const std::string& name, int first, int last,
                     double x = 0, double y = 0) {
        Placement p;
        p.symbol = symbol;
        p.name = name;
        p.firstFrame = first;
        p.lastFrame = last;
        Keyframe k;
        k.frame = first;
        k.x = x;
        k.y = y;
        p.keys.push_back(k);
        auto& list = m_movie.symbols[static_cast<size_t>(into)].placements;
        list.push_back(p);
        return list.back();
    }
    void action(int clip, int frame, FrameActionKind kind, int target = 0) {
        m_movie.symbols[static_cast<size_t>(clip)].actions.push_back({frame, kind, target});
    }
    void frameSound(int clip, int frame, const std::string& soundClass) {
        m_movie.symbols[static_cast<size_t>(clip)].sounds.push_back({frame, soundClass});
    }
    // A library sound of `seconds` of silence-free tone, already decoded.
    void sound(const std::string& soundClass, double seconds) {
        auto data = std::make_shared<SoundData>();
        data->channels = 1;
        // There is one channel, so the sample count is just seconds times kMixRate: 0.5 gives half
        // of kMixRate, each sample the constant 1000.
        data->samples.assign(static_cast<size_t>(seconds * kMixRate), 1000);
        m_sounds[soundClass] = data;
        m_movie.soundLibrary[soundClass] = "sounds/" + soundClass + ".opus";
    }
    Symbol& symbol(int index) { return m_movie.symbols[static_cast<size_t>(index)]; }

    LoadedMoviePtr build(int root) {
        m_movie.rootSymbol = root;
        auto loaded = std::make_shared<LoadedMovie>();
        loaded->def = std::make_shared<const Movie>(m_movie);
        loaded->address = m_movie.name;
        loaded->sounds = m_sounds;
        return loaded;
    }
    const Movie& movie() const { return m_movie; }

  private:
    // The index is the position just filled. Symbols are appended and never removed, so indexes
    // handed out earlier stay right.
    int add(Symbol s) {
        m_movie.symbols.push_back(std::move(s));
        return static_cast<int>(m_movie.symbols.size() - 1);
    }
    Movie m_movie;
    std::map<std::string, SoundDataPtr> m_sounds;
};

}  // namespace reel::test
