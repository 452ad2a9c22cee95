#pragma once

// The class domain: C++ classes registered under the full names that movies give their clips
// ("hdialyse4::film_haemo3_1"). The first definition of a full name wins.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace reel {

class Clip;
using ClipFactory = std::function<std::shared_ptr<Clip>()>;

class ClassRegistry {
  public:
    // Returns false (and keeps the earlier definition) when `fullName` is already defined.
    bool define(const std::string& fullName, ClipFactory factory) {
        return m_classes.emplace(fullName, std::move(factory)).second;
    }
    template <class T>
    bool define(const std::string& fullName) {
        return define(fullName, [] { return std::make_shared<T>(); });
    }
    const ClipFactory* find(const std::string& fullName) const {
        auto it = m_classes.find(fullName);
        return it == m_classes.end() ? nullptr : &it->second;
    }
    bool contains(const std::string& fullName) const { return m_classes.count(fullName) > 0; }

  private:
    std::map<std::string, ClipFactory> m_classes;
};

}  // namespace reel
