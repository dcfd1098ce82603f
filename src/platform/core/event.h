#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// A typed broadcast: subscribers are called in the order they subscribed. A subscriber added
// during a broadcast is not called by that broadcast; one removed during it is not called after.
// Subscribing returns a Connection that unsubscribes when it goes away, so a subscriber that dies
// can never be called.
//
// Callbacks are a plain function plus an instance pointer: broadcasting never allocates.
template <class... Args>
class Event {
    struct Slot {
        uint64_t id;
        void* instance;
        void (*call)(void*, Args...);
    };
    struct State {
        std::vector<Slot> slots;
        uint64_t nextId = 1;
        int depth = 0;       // broadcasts in progress
        bool dirty = false;  // slots removed during a broadcast, compacted after it
    };

  public:
    class Connection {
      public:
        Connection() = default;
        Connection(Connection&& other) noexcept
            : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
        Connection& operator=(Connection&& other) noexcept {
            if (this != &other) {
                Disconnect();
                state_ = std::move(other.state_);
                id_ = std::exchange(other.id_, 0);
            }
            return *this;
        }
        ~Connection() { Disconnect(); }
        bool connected() const { return id_ != 0 && !state_.expired(); }
        void Disconnect() {
            if (auto state = state_.lock(); state && id_ != 0) {
                for (Slot& slot : state->slots) {
                    if (slot.id == id_) {
                        slot.call = nullptr;
                        state->dirty = true;
                    }
                }
                if (state->depth == 0) {
                    Compact(*state);
                }
            }
            id_ = 0;
            state_.reset();
        }

      private:
        friend class Event;
        Connection(std::weak_ptr<State> state, uint64_t id) : state_(std::move(state)), id_(id) {}
        std::weak_ptr<State> state_;
        uint64_t id_ = 0;
    };

    // Subscribes a member function: event.Subscribe<&Cell::OnSlide>(this).
    template <auto Method, class T>
    [[nodiscard]] Connection Subscribe(T* instance) {
        return Add(instance, [](void* self, Args... args) {
            (static_cast<T*>(self)->*Method)(std::forward<Args>(args)...);
        });
    }
    // Subscribes a free function.
    [[nodiscard]] Connection Subscribe(void (*function)(Args...)) {
        return Add(reinterpret_cast<void*>(function), [](void* self, Args... args) {
            reinterpret_cast<void (*)(Args...)>(self)(std::forward<Args>(args)...);
        });
    }

    void Broadcast(Args... args) {
        std::shared_ptr<State> keep = state_;  // a subscriber may destroy the event's owner
        State& state = *keep;
        ++state.depth;
        const size_t count = state.slots.size();
        for (size_t i = 0; i < count; ++i) {
            const Slot slot = state.slots[i];
            if (slot.call != nullptr) {
                slot.call(slot.instance, args...);
            }
        }
        if (--state.depth == 0) {
            Compact(state);
        }
    }

    size_t subscriberCount() const {
        size_t n = 0;
        for (const Slot& slot : state_->slots) {
            n += slot.call != nullptr;
        }
        return n;
    }

  private:
    Connection Add(void* instance, void (*call)(void*, Args...)) {
        const uint64_t id = state_->nextId++;
        state_->slots.push_back({id, instance, call});
        return Connection(state_, id);
    }
    static void Compact(State& state) {
        if (!state.dirty) {
            return;
        }
        std::erase_if(state.slots, [](const Slot& s) { return s.call == nullptr; });
        state.dirty = false;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform
