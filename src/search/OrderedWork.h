#pragma once
// Work on numbered items spread over several threads, with the results handed over one by
// one in the items' order on the calling thread.
//
// The calling thread works too, and it alone delivers: whatever `deliver` does (telling a
// window, printing) happens on one thread in item order, whatever thread produced the
// result. Threads claim the items in order and never run more than `window` items ahead of
// the delivery, so results wait in a bounded number of slots.
//
// Stopping: once `stop` is requested no further item is claimed; the items already claimed
// are finished and delivered, so what was delivered is always a complete prefix of the
// items. `deliver` answering false ends the run at once: nothing after that item is
// delivered (items in work are finished and dropped).

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

namespace fw::search {

// `work(index, worker)` makes the result of one item; `worker` (0 for the calling thread,
// 1 to threads - 1 for the others) lets each thread keep state of its own. It must not
// throw. `deliver(index, Result&&)` returns false to end the run.
template <class Result, class Work, class Deliver>
void RunInOrder(std::size_t count, unsigned threads, std::size_t window, Work&& work,
                Deliver&& deliver, std::stop_token stop) {
    if (threads < 1) threads = 1;
    if (window < threads) window = threads;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::optional<Result>> slots(window); // item k waits in slot k % window
    std::size_t claimed = 0;                          // items handed out
    std::size_t delivered = 0;                        // items delivered
    bool halt = false;                                // no more claims

    const auto claimable = [&] { return !halt && claimed < count && claimed < delivered + window; };
    const auto workerLoop = [&](unsigned worker) {
        std::unique_lock guard(lock);
        for (;;) {
            changed.wait(guard, [&] { return halt || claimed >= count || claimable(); });
            if (!claimable()) return;
            const std::size_t k = claimed++;
            guard.unlock();
            Result result = work(k, worker);
            guard.lock();
            slots[k % window].emplace(std::move(result));
            changed.notify_all();
        }
    };

    // A stop request wakes the delivering thread, which may be waiting for a result.
    std::stop_callback wake(stop, [&] {
        std::lock_guard guard(lock);
        changed.notify_all();
    });

    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads && t < count; ++t) {
        try {
            helpers.emplace_back(workerLoop, t);
        } catch (const std::system_error&) {
            break; // fewer threads than asked for: the others do the work
        }
    }

    std::unique_lock guard(lock);
    for (;;) {
        if (stop.stop_requested() && !halt) {
            halt = true;
            changed.notify_all();
        }
        if (delivered < count && slots[delivered % window]) {
            Result result = std::move(*slots[delivered % window]);
            slots[delivered % window].reset();
            const std::size_t k = delivered++;
            changed.notify_all(); // the window moved on
            guard.unlock();
            const bool go = deliver(k, std::move(result));
            guard.lock();
            if (!go) break;
            continue;
        }
        if (delivered == count || (halt && delivered == claimed)) break;
        if (claimable()) {
            const std::size_t k = claimed++;
            guard.unlock();
            Result result = work(k, 0u);
            guard.lock();
            slots[k % window].emplace(std::move(result));
            continue;
        }
        changed.wait(guard);
    }
    halt = true;
    changed.notify_all();
    guard.unlock();
    helpers.clear(); // joins: items in work are finished and dropped
}

} // namespace fw::search
