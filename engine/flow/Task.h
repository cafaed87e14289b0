// SPDX-License-Identifier: MIT
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Scheduler;
struct TaskRecord;

// A frame-spanning task: a coroutine that waits for game seconds, for the next frame or for a condition.
//
//   Task Blink() {
//       co_await WaitSeconds(0.5f);
//       eyes->SetActive(false);
//       co_await NextFrame();
//       co_await WaitUntil([this] { return !InBox; });
//       co_await Other();   // a task may wait for another task to finish
//   }
//   StartTask(Blink());
//
// A task runs at once up to its first wait; afterwards the scene resumes it in the frame's Delayed calls and
// tasks step. It is owned by the component that started it and stops with it (see Component::StartTask).
class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr failure;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto next = h.promise().continuation) return next;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (_handle) _handle.destroy();
    }

    bool IsDone() const { return !_handle || _handle.done(); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a task runs it inside the awaiting one; the outer task goes on when the inner one ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> outer) noexcept {
        _handle.promise().continuation = outer;
        return _handle;
    }
    void await_resume() {
        if (_handle && _handle.promise().failure) std::rethrow_exception(_handle.promise().failure);
    }

private:
    Handle _handle;
};

// Waits: each tells the running task's record what to wait for, then suspends.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

// Waits until `condition` holds; it is checked once a frame, in the Delayed calls and tasks step.
//
// GCC 12 destroys a lambda written inside a co_await expression twice. A lambda that captures only
// trivially destructible things (this, pointers, numbers) is safe; one that captures a shared_ptr or a
// string must be put in a named std::function first:
//     std::function<bool()> done = [request] { return request->IsDone(); };
//     co_await WaitUntil(done);
struct WaitUntil {
    std::function<bool()> condition;

    explicit WaitUntil(const std::function<bool()>& named) : condition(named) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, std::function<bool()>>>>
    explicit WaitUntil(F&& lambda) : condition(std::forward<F>(lambda)) {
        static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                      "capture only trivially destructible values in a WaitUntil lambda, or name it first "
                      "(see the comment on WaitUntil)");
    }
    bool await_ready() const { return condition && condition(); }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
