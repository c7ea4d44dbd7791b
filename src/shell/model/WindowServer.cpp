#include "shell/model/WindowServer.h"

#include "core/PathOps.h"
#include "shell/model/PresentedBook.h"

#include <utility>

namespace fw::shell {

WindowServer::WindowServer(PresentedBook& book) : book_(book) {
    server_.SetCurrentDocument(book.CurrentDocument());
    book.OnCurrentDocument([this](const std::string& path) { server_.SetCurrentDocument(path); });
}

WindowServer::~WindowServer() {
    book_.OnCurrentDocument({});
}

void WindowServer::ServeBook() {
    const OptionsRecord* options = book_.Options();
    if (!options || !book_.File()) return;
    content::EBookSource source;
    source.file = book_.File();
    source.catalog = book_.SharedCatalog();
    source.sourceRoot = book_.Tail().SourceRoot;
    source.ebookFolder = std::string(FolderPart(book_.EBookPath()));
    source.allowExternal = options->AllowExternal;
    source.cache = &cache_;
    server_.ServeEBook(std::move(source));
    cache_.Configure(options->CacheSlots, options->CacheSlotSize);
}

std::string WindowServer::CacheStatistics() const {
    return "Cache Statistics:\r\nHits " + std::to_string(cache_.Hits()) + " Misses " +
           std::to_string(cache_.Misses()) + "\r\n" + std::to_string(cache_.SlotCount()) +
           " Slots of " + std::to_string(cache_.SlotSize()) + " bytes";
}

} // namespace fw::shell
