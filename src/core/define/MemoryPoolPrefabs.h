#pragma once
// A pool of reusable copies of one template object, T being the template's component class. The pool
// makes its reserve of hidden copies at start, hands out the first hidden copy (shown, with the
// template's local position and scale), grows by half its reserve when every copy is in use, and
// trims copies unused for a while, never below the reserve. A copy goes back by being hidden:
// visibility is the only "in use" mark. Copies are stamped with real time, so a paused game does
// not make them look fresh.
//
// A pool with a cap (m_maxShown) makes that many copies at start and never more: when every copy is in
// use, the one handed out longest ago gives way (OnGiveWay) and is handed out again, so a warm pool never
// allocates however fast it is asked.
//
// Copies are children of m_parent (or of the pool object) and are held by handle: one destroyed by
// someone else simply drops out of the pool. Derived pools override the creation, start and
// destruction steps and call these.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

template <class T>
class MemoryPoolPrefabs : public engine::Component {
    TZ_COMPONENT(MemoryPoolPrefabs)
  public:
    struct PoolEntry {
        engine::Handle<T> instance;
        float lastUseTime = 0;   // real seconds since start-up when made or last handed out
        uint64_t handedOut = 0;  // order of the last hand-out
    };

    engine::Node* m_parent = nullptr;  // null: the pool object itself
    int m_reservesize = 10;            // raised to 2 at start when 1 or less
    T* m_content = nullptr;            // the template; hidden at start
    int m_index = 0;
    int m_maxShown = 0;  // 0: the pool grows as it is asked; else at most this many copies

    MemoryPoolPrefabs() = default;
    // A copy shares the settings; its entries are its own, made at its start.
    MemoryPoolPrefabs(const MemoryPoolPrefabs& o)
        : Component(o),
          m_parent(o.m_parent),
          m_reservesize(o.m_reservesize),
          m_content(o.m_content),
          m_index(o.m_index),
          m_maxShown(o.m_maxShown) {}

    // The first hidden copy, shown; null when no copy can be made (no template).
    virtual T* GetObject() {
        const float now = Now();
        T* taken = nullptr;
        for (size_t i = 0; i < m_entries.size();) {
            T* t = Resolve(m_entries[i].instance);
            if (!t || t->GetNode()->IsDestroyed()) {
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (!t->GetNode()->ActiveSelf()) {
                m_entries[i].lastUseTime = now;
                m_entries[i].handedOut = ++m_handedOut;
                taken = t;
                break;
            }
            ++i;
        }
        if (!taken && m_maxShown > 0 && m_entries.size() >= static_cast<size_t>(m_maxShown)) {
            PoolEntry* oldest = &m_entries.front();
            for (PoolEntry& e : m_entries)
                if (e.handedOut < oldest->handedOut) oldest = &e;
            oldest->lastUseTime = now;
            oldest->handedOut = ++m_handedOut;
            taken = oldest->instance.Get();
            if (taken) OnGiveWay(*taken);
        }
        if (!taken) {
            const size_t first = m_entries.size();
            if (!m_grewLogged && m_content) {
                m_grewLogged = true;
                engine::LogWarning("pool \"{}\" grows past {} copies", GetNode()->Name(), first);
            }
            // A capped pool only makes good the copies others destroyed.
            const int room = m_maxShown > 0 ? m_maxShown - static_cast<int>(first) : m_reservesize / 2;
            MakeCopies(std::min(m_reservesize / 2, room), now);
            if (m_entries.size() > first) {
                m_entries[first].handedOut = ++m_handedOut;
                taken = m_entries[first].instance.Get();
            }
        }
        if (!taken) return nullptr;
        engine::Node* node = taken->GetNode();
        const engine::Node* original = m_content->GetNode();
        node->SetLocalPosition(original->LocalPosition());
        node->SetLocalScale(original->LocalScale());
        node->SetActive(true);
        return taken;
    }

    // GetObject(), then under m_parent (or the pool object) at `position` with scale (scale, scale, 1).
    virtual T* GetObject(engine::Vec3 position, float scale) {
        T* t = GetObject();
        if (!t) return nullptr;
        engine::Node* node = t->GetNode();
        node->SetParent(CopyParent(), false);
        node->SetLocalPosition(position);
        node->SetLocalScale({scale, scale, 1});
        return t;
    }

    // Destroys hidden copies unused for `seconds` or more, oldest entries first, while the pool holds
    // more than its reserve. Shown copies are never touched.
    void RemoveLongTimePrefabs(float seconds) {
        const float now = Now();
        for (size_t i = 0; i < m_entries.size();) {
            T* t = m_entries[i].instance.Get();
            const bool idle =
                !t || (!t->GetNode()->ActiveSelf() && now - m_entries[i].lastUseTime >= seconds);
            if (!idle) {
                ++i;
                continue;
            }
            if (m_entries.size() <= static_cast<size_t>(m_reservesize)) break;
            if (t) t->GetNode()->Destroy();
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    virtual void RemoveAllPrefabs() {
        for (PoolEntry& e : m_entries)
            if (T* t = e.instance.Get()) t->GetNode()->Destroy();
        m_entries.clear();
    }

    int GetPrefabsCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<PoolEntry>& Entries() const { return m_entries; }
    engine::Node* GetParent() const { return m_parent; }
    void SetParent(engine::Node* parent) { m_parent = parent; }
    int GetIndex() const { return m_index; }

  protected:
    void OnCreate() override {}

    void OnStart() override {
        if (m_reservesize <= 1) m_reservesize = 2;
        if (m_maxShown > 0) m_reservesize = m_maxShown;
        if (!m_content) {
            engine::LogWarning("pool \"{}\" has no template", GetNode()->Name());
            return;
        }
        m_content->GetNode()->SetActive(false);
        m_entries.reserve(static_cast<size_t>(m_reservesize) * 2);
        MakeCopies(m_reservesize, Now());
    }

    void OnDestroy() override {
        m_entries.clear();
        m_content = nullptr;
    }

    // A copy still in use is about to be handed out again (a capped pool at its cap).
    virtual void OnGiveWay(T& copy) {}

    // A pool copied with its template and parent points at the copies of both.
    void OnCloned(const engine::CloneMap& map) override {
        map.RemapInPlace(m_parent);
        if (m_content) m_content = dynamic_cast<T*>(map.Remap(static_cast<engine::Component*>(m_content)));
    }

  private:
    // A live handle's slot still holds the very copy it was made for: no checked cast on the hot walk.
    static T* Resolve(const engine::Handle<T>& h) {
        return static_cast<T*>(static_cast<engine::Component*>(engine::ResolveHandle(h.Id())));
    }
    float Now() const { return static_cast<float>(GetWorld().GetTime().realtimeSinceStartup); }
    engine::Node* CopyParent() const { return m_parent ? m_parent : GetNode(); }

    void MakeCopies(int count, float now) {
        if (!m_content) return;
        const engine::Node* original = m_content->GetNode();
        for (int i = 0; i < count; ++i) {
            engine::Node* copy = GetWorld().Clone(*original, CopyParent());
            copy->SetLocalPosition(original->LocalPosition());
            copy->SetLocalScale(original->LocalScale());
            copy->SetActive(false);
            T* t = copy->GetComponent<T>();
            if (!t) {
                engine::LogError("pool \"{}\": the template's copy lacks its component", GetNode()->Name());
                copy->Destroy();
                return;
            }
            m_entries.push_back({t->template HandleAs<T>(), now});
        }
    }

    std::vector<PoolEntry> m_entries;
    bool m_grewLogged = false;
    uint64_t m_handedOut = 0;
};
