#include "shell/explorer/SearchWorker.h"

#include "search/EBookPages.h"
#include "search/Error.h"

#include <exception>
#include <utility>

namespace fw::shell {

SearchWorker::SearchWorker(SearchJob job, SearchWorkerEvents events, QObject* parent)
    : QObject(parent), job_(std::move(job)), events_(std::move(events)) {}

SearchWorker::~SearchWorker() {
    StopAndWait();
}

void SearchWorker::Start() {
    if (thread_.joinable() || silenced_) return;
    thread_ = std::thread([this] { Run(); });
}

void SearchWorker::Stop() {
    stop_.request_stop();
}

const search::SearchResult& SearchWorker::StopAndWait() {
    silenced_ = true;
    stop_.request_stop();
    if (thread_.joinable()) thread_.join();
    return result_;
}

void SearchWorker::Post(std::function<void()> call) {
    // The object outlives the thread (its destructor waits for it), so posting to it is
    // safe; a call still queued when the object goes is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call)] {
            if (!silenced_) call();
        },
        Qt::QueuedConnection);
}

void SearchWorker::Run() {
    search::SearchEvents events;
    events.Started = [this](int pages) {
        Post([this, pages] {
            if (events_.started) events_.started(pages);
        });
    };
    events.Progress = [this](int done) {
        Post([this, done] {
            if (events_.progress) events_.progress(done);
        });
    };
    std::optional<search::EBookPages> pages;
    events.Hit = [this](const search::SearchHit& hit) {
        Post([this, hit] {
            if (events_.hit) events_.hit(hit);
        });
    };
    search::SearchResult result;
    try {
        if (!job_.book) throw search::Error("no eBook file is open");
        pages.emplace(job_.book);
        search::SearchRequest request = job_.request;
        request.HitLines = true;
        result = search::RunSearch(*pages, job_.entries, request, events, stop_.get_token());
    } catch (...) {
        // Whatever ends the search early (memory, say) ends it as a failure, in order.
        result.Outcome = search::SearchOutcome::Failed;
        result.Failure = std::current_exception();
    }
    result_ = result;
    Post([this, result = std::move(result)] {
        if (events_.finished) events_.finished(result);
    });
}

} // namespace fw::shell
