#pragma once

// Handlers identified by owner, method and bound value: registering the same one twice changes
// nothing, removing one that is not there changes nothing. An owner that is a reference-counted
// object is held weakly; its handlers go quiet once it is gone.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace reel {

class DisplayObject;

struct HandlerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 16> method{};
    std::string bound;

    bool operator==(const HandlerKey&) const = default;

    template <class M>
    static HandlerKey make(const void* owner, M method, std::string bound = {}) {
        static_assert(sizeof(M) <= sizeof(std::array<unsigned char, 16>));
        HandlerKey key;
        key.owner = owner;
        std::memcpy(key.method.data(), &method, sizeof(M));
        key.bound = std::move(bound);
        return key;
    }
};

// Weak handle on the owner of a handler: empty for owners that are not display objects, which
// must then outlive their registrations.
struct OwnerGuard {
    std::weak_ptr<const void> alive;
    bool tracked = false;

    bool expired() const { return tracked && alive.expired(); }

    template <class T>
    static OwnerGuard of(T* owner) {
        OwnerGuard guard;
        if constexpr (std::is_base_of_v<DisplayObject, T>) {
            auto self = owner->weak_from_this().lock();
            if (self) {
                guard.alive = self;
                guard.tracked = true;
            }
        }
        return guard;
    }
};

template <class... Args>
class HandlerList {
  public:
    using Fn = std::function<void(Args...)>;

    // Returns false when an equal handler was already registered.
    bool add(HandlerKey key, OwnerGuard guard, Fn fn) {
        for (const auto& e : m_entries) {
            if (e.key == key) {
                return false;
            }
        }
        m_entries.push_back({std::move(key), std::move(guard), std::move(fn)});
        return true;
    }

    bool remove(const HandlerKey& key) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->key == key) {
                m_entries.erase(it);
                return true;
            }
        }
        return false;
    }

    bool contains(const HandlerKey& key) const {
        for (const auto& e : m_entries) {
            if (e.key == key) {
                return true;
            }
        }
        return false;
    }

    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

    // Calls every handler registered now; handlers added or removed meanwhile take effect on the
    // next call, except that a handler removed before its turn is skipped.
    void call(Args... args) {
        if (m_entries.empty()) {
            return;
        }
        auto snapshot = m_entries;
        for (auto& e : snapshot) {
            if (e.guard.expired() || !contains(e.key)) {
                continue;
            }
            e.fn(args...);
        }
    }

  private:
    struct Entry {
        HandlerKey key;
        OwnerGuard guard;
        Fn fn;
    };
    std::vector<Entry> m_entries;
};

}  // namespace reel
