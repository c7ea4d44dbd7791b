#pragma once
// SearchWorker: one search of the search pane, run on a thread of its own so that the
// window stays responsive. The searcher reads the eBook through the session's open file
// and may test pages on further threads; what it reports (the page count, each hit and the
// progress, in list order, then the end) reaches the window's thread as queued calls, in
// that order, and the end comes last.
//
// Each hit comes with the line of text around its first match (SearchHit::Line), which the
// searcher makes while it has the page expanded.
//
// The worker keeps the eBook's file and catalog alive while it runs, so the entries it
// walks stay valid whatever the window does meanwhile. Stop asks the search to end after
// the page under test (the end follows as usual); StopAndWait also waits for the thread,
// and nothing of this search is delivered after it returns. The destructor does the same.

#include "core/Catalog.h"
#include "core/ReadOnlyFile.h"
#include "search/Searcher.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace fw::shell {

struct SearchJob {
    std::shared_ptr<const ReadOnlyFile> book;   // the book's open eBook file
    std::shared_ptr<const fw::Catalog> catalog; // the catalog the entries point into
    search::SearchEntries entries;              // the pages to visit, in order
    search::SearchRequest request;
};

// Called on the window's thread; any of them may be empty.
struct SearchWorkerEvents {
    std::function<void(int pages)> started;
    std::function<void(int pagesDone)> progress;
    // A hit with the line of page text around its first match in its Line.
    std::function<void(const search::SearchHit& hit)> hit;
    // The search has ended (completed, stopped or failed); the worker may be deleted
    // (later: not from inside this call).
    std::function<void(const search::SearchResult& result)> finished;
};

class SearchWorker : public QObject {
    Q_OBJECT
public:
    SearchWorker(SearchJob job, SearchWorkerEvents events, QObject* parent = nullptr);
    ~SearchWorker() override;

    // Starts the thread (once).
    void Start();
    // Asks the search to end; the pages tested so far count.
    void Stop();
    // Asks the search to end and waits for its thread. Returns what it found; no event of
    // this worker runs after this (not even `finished`).
    const search::SearchResult& StopAndWait();

    const search::SearchRequest& Request() const { return job_.request; }

private:
    void Run();
    void Post(std::function<void()> call);

    SearchJob job_;
    SearchWorkerEvents events_;
    std::stop_source stop_;
    std::thread thread_;
    search::SearchResult result_; // written by the thread, read after it has ended
    bool silenced_ = false;       // window's thread only: queued events are dropped
};

} // namespace fw::shell
