// SPDX-License-Identifier: MIT
#include "engine/flow/Scheduler.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Runs delayed calls and coroutine tasks on behalf of components, once per Run. A task starts at
// once in Start and runs until it awaits; the awaiter finds its record through gRunning and notes
// there what to wait for, and a later Run resumes it when that is met. Cancelling and stopping
// only set marks, and Prune, at the end of Run, removes the marked entries and those whose owner
// is gone. Calls and tasks refer to their owner through a link, which must be checked before the
// component pointer is used.
thread_local TaskRecord* gRunning = nullptr;

bool OwnerAlive(const std::shared_ptr<ObjectLink>& owner, const Component* component) {
    // The order matters: the component pointer may be followed only once the link shows that its
    // target still exists.
    return owner && owner->target && !component->IsDestroying();
}
}  // namespace

TaskRecord* Scheduler::Running() { return gRunning; }

void WaitSeconds::await_suspend(std::coroutine_handle<> handle) const {
    TaskRecord* record = Scheduler::Running();
    ENG_ASSERT(record);
    record->resume = handle;
    record->wait = TaskRecord::Wait::Seconds;
    record->wakeTime = Time::Now() + seconds;
    // Run passes over a task whose wakeFrame is the current frame, so even a wait of 0 seconds
    // lasts until a later one.
    record->wakeFrame = Time::FrameCount();
}

void NextFrame::await_suspend(std::coroutine_handle<> handle) const {
    TaskRecord* record = Scheduler::Running();
    ENG_ASSERT(record);
    record->resume = handle;
    record->wait = TaskRecord::Wait::NextFrame;
    record->wakeFrame = Time::FrameCount();
}

void WaitUntil::await_suspend(std::coroutine_handle<> handle) const {
    TaskRecord* record = Scheduler::Running();
    ENG_ASSERT(record);
    record->resume = handle;
    record->wait = TaskRecord::Wait::Condition;
    record->condition = condition;
    record->wakeFrame = Time::FrameCount();
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Invoke(Component& owner, std::string_view name, std::function<void()> operation,
                       float delaySeconds) {
    // A negative delay counts as zero. The rising order number settles ties between calls due at
    // the same time.
    _calls.push_back(Call{owner.Link(), &owner, std::string(name), std::move(operation),
                          Time::Now() + std::max(0.0f, delaySeconds), ++_order});
}

void Scheduler::Cancel(const Component& owner, std::string_view name) {
    for (Call& call : _calls) {
        // Only marked here, not erased, so the list keeps its shape for whoever is walking it.
        if (call.ownerComponent == &owner && call.name == name) call.cancelled = true;
    }
}

void Scheduler::CancelAll(const Component& owner) {
    for (Call& call : _calls) {
        if (call.ownerComponent == &owner) call.cancelled = true;
    }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& call) {
        return !call.cancelled && call.ownerComponent == &owner && call.name == name;
    });
}

void Scheduler::Start(Component& owner, Task task) {
    // A task that is already finished has nothing to resume and gets no record.
    if (task.IsDone()) return;
    auto record = std::make_unique<TaskRecord>();
    record->owner = owner.Link();
    record->ownerComponent = &owner;
    // From here on the record holds the coroutine, and Prune or Clear must destroy it.
    record->root = task.Release();
    record->resume = record->root;
    TaskRecord& ref = *record;
    // Stored before the first resume, so the record has an owner even if Resume throws.
    _tasks.push_back(std::move(record));
    Resume(ref);
}

void Scheduler::StopTasks(const Component& owner) {
    for (auto& record : _tasks) {
        // The task may be the one running now, so its frame is not destroyed here; Run skips it
        // from now on and Prune frees it.
        if (record->ownerComponent == &owner) record->stopped = true;
    }
}

void Scheduler::Resume(TaskRecord& record) {
    // Remembered because a running task may start another, which nests a second Resume inside this
    // one.
    TaskRecord* previous = gRunning;
    gRunning = &record;
    // Cleared so that, after the resume, a value still at None shows that none of the awaiters
    // here was reached.
    record.wait = TaskRecord::Wait::None;
    std::coroutine_handle<> next = std::exchange(record.resume, {});
    next.resume();
    gRunning = previous;
    if (record.root.done()) {
        record.stopped = true;
        // A failure inside the task (a missing reference) surfaces here, inside the caller's guard.
        if (auto failure = record.root.promise().failure) {
            record.root.promise().failure = nullptr;
            std::rethrow_exception(failure);
        }
    } else if (record.wait == TaskRecord::Wait::None) {
        // Suspended on something that is not one of our waits: nothing would ever wake it.
        record.stopped = true;
    }
}

void Scheduler::Run(const std::function<void(Component&, const std::function<void()>&)>& call) {
    const double now = Time::Now();
    const std::int64_t frame = Time::FrameCount();

    // Delayed calls that are due now, in due order; those added while they run wait for a later frame.
    const auto firstDue = std::stable_partition(_calls.begin(), _calls.end(), [now](const Call& c) {
        // Calls to keep move to the front. At time 2.0, calls due at 1.5, 2.5 and 2.0 leave 2.5 in
        // the list and take out the other two.
        return c.cancelled || c.dueTime > now;
    });
    // Moved into a list of their own, because an operation may call Invoke and grow _calls while
    // these run.
    std::vector<Call> due(std::make_move_iterator(firstDue), std::make_move_iterator(_calls.end()));
    _calls.erase(firstDue, _calls.end());
    std::erase_if(_calls, [](const Call& c) { return c.cancelled; });
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
    });
    for (Call& c : due) {
        // Checked just before each call, since an earlier one may have destroyed this owner.
        if (!OwnerAlive(c.owner, c.ownerComponent)) continue;
        call(*c.ownerComponent, c.operation);
    }

    // Tasks: only those that were waiting when this step began.
    const std::size_t count = _tasks.size();
    // Goes by index because Start may grow _tasks during the loop; each record has its own
    // allocation, so the reference below stays valid.
    for (std::size_t i = 0; i < count; ++i) {
        TaskRecord& record = *_tasks[i];
        if (record.stopped) continue;
        if (!OwnerAlive(record.owner, record.ownerComponent)) {
            record.stopped = true;
            continue;
        }
        // A task that began waiting in frame 10 is first looked at in frame 11.
        if (record.wakeFrame >= frame) continue;
        // The condition is tested inside `call` as well, so a failure there surfaces in the same
        // place as one in the task.
        call(*record.ownerComponent, [this, &record, now] {
            bool ready = false;
            switch (record.wait) {
                case TaskRecord::Wait::Seconds: ready = now >= record.wakeTime; break;
                case TaskRecord::Wait::NextFrame: ready = true; break;
                // An empty condition counts as met.
                case TaskRecord::Wait::Condition: ready = !record.condition || record.condition(); break;
                case TaskRecord::Wait::None: ready = false; break;
            }
            if (ready) Resume(record);
        });
    }
    Prune();
}

void Scheduler::Prune() {
    std::erase_if(_calls, [](const Call& c) { return c.cancelled || !c.owner || !c.owner->target; });
    std::erase_if(_tasks, [](const std::unique_ptr<TaskRecord>& record) {
        if (!record->stopped && record->owner && record->owner->target) return false;
        // The handle does not own the coroutine, so its frame must be destroyed before the record
        // goes.
        if (record->root) record->root.destroy();
        return true;
    });
}

void Scheduler::Clear() {
    _calls.clear();
    for (auto& record : _tasks) {
        // Unfinished tasks are destroyed where they are suspended, without being resumed.
        if (record->root) record->root.destroy();
    }
    _tasks.clear();
}

}  // namespace engine
