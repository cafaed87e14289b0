// SPDX-License-Identifier: MIT
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/flow/Task.h"

namespace engine {

class Component;

// One running task: its outermost coroutine, the coroutine to resume next and what it waits for.
struct TaskRecord {
    enum class Wait { None, Seconds, NextFrame, Condition };
    std::shared_ptr<ObjectLink> owner;
    Component* ownerComponent = nullptr;
    Task::Handle root;
    std::coroutine_handle<> resume;
    Wait wait = Wait::None;
    double wakeTime = 0.0;  // game time
    std::int64_t wakeFrame = 0;
    std::function<bool()> condition;
    bool stopped = false;
};

// The scene's delayed calls and tasks, run in the frame's Delayed calls and tasks step: first the delayed
// calls that are due, then the tasks whose waits are over. Both belong to a component and die with it.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(Component& owner, std::string_view name, std::function<void()> operation, float delaySeconds);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;

    void Start(Component& owner, Task task);
    void StopTasks(const Component& owner);

    // The Delayed calls and tasks step. `call` wraps each operation in the scene's missing-reference rule.
    void Run(const std::function<void(Component&, const std::function<void()>&)>& call);
    // Drops everything whose owner is gone.
    void Prune();
    void Clear();

    std::size_t PendingCalls() const { return _calls.size(); }
    std::size_t RunningTasks() const { return _tasks.size(); }

    // The record of the task being resumed, so that its waits can tell it what they wait for.
    static TaskRecord* Running();

private:
    struct Call {
        std::shared_ptr<ObjectLink> owner;
        Component* ownerComponent;
        std::string name;
        std::function<void()> operation;
        double dueTime;  // game time
        std::uint64_t order;
        bool cancelled = false;
    };
    void Resume(TaskRecord& record);

    std::vector<Call> _calls;
    std::vector<std::unique_ptr<TaskRecord>> _tasks;
    std::uint64_t _order = 0;
};

}  // namespace engine
