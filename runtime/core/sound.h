#pragma once

#include <memory>
#include <string>

#include "runtime/load/loaded_movie.h"

namespace reel {

class Player;

// A library sound of a movie, made by class name; each play() starts it anew at volume 1.
class Sound {
  public:
    Sound(Player* player, LoadedMoviePtr movie, std::string className, SoundDataPtr data)
        : m_player(player),
          m_movie(std::move(movie)),
          m_className(std::move(className)),
          m_data(std::move(data)) {}

    void play();
    const std::string& className() const { return m_className; }

  private:
    Player* m_player;  // not owning: sounds are owned by clips of the same player
    LoadedMoviePtr m_movie;
    std::string m_className;
    SoundDataPtr m_data;
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace reel
