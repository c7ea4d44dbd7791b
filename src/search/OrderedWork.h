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
#include <type_traits>
#include <vector>

namespace fw::search {

namespace detail {

// One run's shared state and its steps. The slots, the counts and `halt_` are guarded by
// `lock_`; a thread works an item, and the calling thread delivers a result, with the lock
// released. Only the calling thread starts and joins the helpers.
template <class Result, class Work, class Deliver> class OrderedRun {
public:
    OrderedRun(std::size_t count, std::size_t window, Work& work, Deliver& deliver)
        : count_(count), window_(window), work_(work), deliver_(deliver), slots_(window) {}
    OrderedRun(const OrderedRun&) = delete;
    OrderedRun& operator=(const OrderedRun&) = delete;

    // Halts the claims and joins the helpers: the items in work are finished and dropped.
    // Also when `deliver` threw, so that no helper is left waiting for a window that
    // never moves on.
    ~OrderedRun() {
        {
            std::lock_guard guard(lock_);
            halt_ = true;
            changed_.notify_all();
        }
        helpers_.clear();
    }

    // Starts threads - 1 helpers at most, and no more than there are items besides the
    // calling thread's; fewer when the system has no more threads to give (the others
    // then do the work).
    void StartHelpers(unsigned threads) {
        for (unsigned t = 1; t < threads && t < count_; ++t) {
            try {
                helpers_.emplace_back([this, t] { HelperLoop(t); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    // The calling thread's part: it delivers each result as soon as it is the next one,
    // works an item itself while the next result is not ready, and waits otherwise. It
    // ends when every item was delivered, when a halted run has delivered what it claimed,
    // or when `deliver` answers false.
    void DeliverInOrder(const std::stop_token& stop) {
        std::unique_lock guard(lock_);
        for (;;) {
            if (stop.stop_requested()) HaltClaims();
            if (delivered_ < count_ && slots_[delivered_ % window_]) {
                if (!DeliverNext(guard)) break;
                continue;
            }
            if (delivered_ == count_ || (halt_ && delivered_ == claimed_)) break;
            if (Claimable()) {
                ClaimNext(guard, 0u);
                continue;
            }
            changed_.wait(guard);
        }
        HaltClaims(); // before the lock goes: no helper claims another item
    }

    // Wakes the delivering thread, which may be waiting for a result (a stop request).
    void Wake() {
        std::lock_guard guard(lock_);
        changed_.notify_all();
    }

private:
    bool Claimable() const {
        return !halt_ && claimed_ < count_ && claimed_ < delivered_ + window_;
    }

    // A helper claims items until there are none left to claim or the run halts.
    void HelperLoop(unsigned worker) {
        std::unique_lock guard(lock_);
        for (;;) {
            changed_.wait(guard, [&] { return halt_ || claimed_ >= count_ || Claimable(); });
            if (!Claimable()) return;
            ClaimNext(guard, worker);
            changed_.notify_all();
        }
    }

    // Claims the next item, works it with the lock released and puts its result in its
    // slot. The slot is free: the item is less than `window_` ahead of the delivery.
    void ClaimNext(std::unique_lock<std::mutex>& guard, unsigned worker) {
        const std::size_t k = claimed_++;
        guard.unlock();
        Result result = work_(k, worker);
        guard.lock();
        slots_[k % window_].emplace(std::move(result));
    }

    // Hands the next result over with the lock released; false when `deliver` ends the run.
    bool DeliverNext(std::unique_lock<std::mutex>& guard) {
        std::optional<Result>& slot = slots_[delivered_ % window_];
        Result result = std::move(*slot);
        slot.reset();
        const std::size_t k = delivered_++;
        changed_.notify_all(); // the window moved on
        guard.unlock();
        const bool go = deliver_(k, std::move(result));
        guard.lock();
        return go;
    }

    // No item is claimed from now on.
    void HaltClaims() {
        if (halt_) return;
        halt_ = true;
        changed_.notify_all();
    }

    const std::size_t count_, window_;
    Work& work_;
    Deliver& deliver_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::optional<Result>> slots_; // item k waits in slot k % window_
    std::size_t claimed_ = 0;                  // items handed out
    std::size_t delivered_ = 0;                // items delivered
    bool halt_ = false;                        // no more claims
    std::vector<std::jthread> helpers_;        // last: joined before the rest goes
};

} // namespace detail

// `work(index, worker)` makes the result of one item; `worker` (0 for the calling thread,
// 1 to threads - 1 for the others) lets each thread keep state of its own. It must not
// throw. `deliver(index, Result&&)` returns false to end the run.
template <class Result, class Work, class Deliver>
void RunInOrder(std::size_t count, unsigned threads, std::size_t window, Work&& work,
                Deliver&& deliver, std::stop_token stop) {
    if (threads < 1) threads = 1;
    if (window < threads) window = threads;
    detail::OrderedRun<Result, std::remove_reference_t<Work>, std::remove_reference_t<Deliver>> run(
        count, window, work, deliver);
    // Destroyed before the run: a stop request never reaches a run that is gone.
    std::stop_callback wake(stop, [&run] { run.Wake(); });
    run.StartHelpers(threads);
    run.DeliverInOrder(stop);
}

} // namespace fw::search
