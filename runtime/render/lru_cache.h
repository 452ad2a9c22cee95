#pragma once

// A least-recently-used map bounded by the bytes its values hold. Values are shared_ptrs, so an
// evicted value a caller still holds stays valid until the caller lets it go.
//
// Once frames are counted (beginFrame), what the current frame has used is never evicted: a
// frame whose pictures do not all fit goes over the budget for a while instead of evicting, and
// then making again, the same pictures every frame.

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>

namespace reel {

template <class Key, class Value>
class LruCache {
  public:
    explicit LruCache(size_t budgetBytes) : m_budget(budgetBytes) {}

    // The value under `key`, made the most recently used; null when absent.
    std::shared_ptr<const Value> find(const Key& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) {
            return nullptr;
        }
        m_order.splice(m_order.begin(), m_order, it->second);
        it->second->frame = m_frame;
        return it->second->value;
    }

    // Adds (or replaces) `key`, then evicts the least recently used entries until the cache
    // fits its budget again, or until only entries the current frame used are left. The newest
    // entry is kept even when it alone is over budget.
    // `owner` is what the value was made from: purge() drops the entry once it has gone.
    void insert(const Key& key, std::shared_ptr<const Value> value, size_t bytes,
                std::weak_ptr<const void> owner) {
        erase(key);
        m_order.push_front({key, std::move(value), bytes, std::move(owner), m_frame});
        m_index.emplace(key, m_order.begin());
        m_bytes += bytes;
        // Most recently used first: once the last entry is one of this frame's, all are.
        while (m_bytes > m_budget && m_order.size() > 1 &&
               (m_frame == 0 || m_order.back().frame != m_frame)) {
            eraseEntry(std::prev(m_order.end()));
        }
    }

    // A new budget, kept to from the next insert on.
    void setBudget(size_t budgetBytes) { m_budget = budgetBytes; }

    // Starts a frame: entries used from now until the next call are kept through it.
    void beginFrame() { ++m_frame; }

    // Calls `f` with each value that no frame used for more than `frames` frames, least
    // recently used first.
    template <class F>
    void forEachUnused(uint64_t frames, F f) const {
        for (auto it = m_order.rbegin(); it != m_order.rend() && it->frame + frames < m_frame;
             ++it) {
            f(*it->value);
        }
    }

    void erase(const Key& key) {
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            eraseEntry(it->second);
        }
    }

    // Drops the entries whose owner has gone.
    void purge() {
        for (auto it = m_order.begin(); it != m_order.end();) {
            auto next = std::next(it);
            if (it->owner.expired()) {
                eraseEntry(it);
            }
            it = next;
        }
    }

    void clear() {
        m_order.clear();
        m_index.clear();
        m_bytes = 0;
    }

    size_t size() const { return m_order.size(); }
    size_t bytes() const { return m_bytes; }
    size_t budget() const { return m_budget; }

  private:
    struct Entry {
        Key key;
        std::shared_ptr<const Value> value;
        size_t bytes;
        std::weak_ptr<const void> owner;
        uint64_t frame;  // the last frame that used it; 0 while frames are not counted
    };
    using Iterator = typename std::list<Entry>::iterator;

    void eraseEntry(Iterator it) {
        m_bytes -= it->bytes;
        m_index.erase(it->key);
        m_order.erase(it);
    }

    size_t m_budget;
    size_t m_bytes = 0;
    uint64_t m_frame = 0;
    std::list<Entry> m_order;  // most recently used first
    std::map<Key, Iterator> m_index;
};

}  // namespace reel
