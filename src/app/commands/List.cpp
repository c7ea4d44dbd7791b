// folioweaver list EBOOK: the catalog and the tail values of any eBook file.
#include "app/Commands.h"
#include "app/TerminalText.h"
#include "core/EBookFile.h"
#include "core/Entities.h"
#include "core/Guid.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace fw::app {

namespace {

std::string OrNone(const std::string& text) {
    return text.empty() ? "(none)" : TerminalSafe(text);
}

std::string YesNo(bool b) {
    return b ? "yes" : "no";
}

// The words for the set flags, or "none".
std::string Words(std::initializer_list<std::pair<bool, const char*>> flags) {
    std::string out;
    for (const auto& [set, word] : flags) {
        if (!set) continue;
        if (!out.empty()) out += ", ";
        out += word;
    }
    return out.empty() ? "none" : out;
}

void PrintCatalog(const std::string& path, const EBookContents& book) {
    std::cout << TerminalSafe(path) << ": " << book.Catalog.size()
              << " stored files, catalog at offset " << book.CatalogOffset << ", file size "
              << book.FileSize << "\n\n";
    if (!book.Catalog.empty())
        std::printf("%12s %12s  %-5s  %s\n", "OFFSET", "SIZE", "FORM", "NAME");
    for (size_t i = 0; i < book.Catalog.size(); ++i) {
        const CatalogEntry& entry = book.Catalog[i];
        const StoredFileEntry& d = entry.Def;
        std::printf("%12d %12d  %-5s  %s\n", d.FileOffset, d.StoredSize,
                    d.Uncompressed ? "plain" : "coded", TerminalSafe(entry.Name).c_str());
        const std::string indent(35, ' ');
        if (!d.Title.empty())
            std::cout << indent << "title: " << TerminalSafe(DisplayText(d.Title)) << "\n";
        if (!d.Keywords.empty())
            std::cout << indent << "keywords: " << TerminalSafe(d.Keywords) << "\n";
        if (d.HasFrameset || d.NoIndex)
            std::cout << indent
                      << "flags: " << Words({{d.HasFrameset, "frameset"}, {d.NoIndex, "noindex"}})
                      << "\n";
        if (auto why = book.Catalog.Unreachable(i))
            std::cout << indent << "unreachable: " << *why << "\n";
    }
}

void PrintTail(const EBookContents& book) {
    const EBookTail& t = book.Tail;
    const OptionsRecord& o = book.Options;
    const char* size = o.Kiosk           ? "kiosk"
                       : o.SizeMaximised ? "maximised"
                       : o.SizeFixed     ? "fixed"
                       : o.SizeStartAt   ? "start at"
                       : o.SizeNormal    ? "normal"
                                         : "(none selected)";
    std::cout << "\n"
              << "Home page:       " << OrNone(t.HomePage) << "\n"
              << "Source root:     " << OrNone(t.SourceRoot) << "\n"
              << "SMTP server:     " << OrNone(t.SmtpServer) << "\n"
              << "Splash file:     " << OrNone(t.SplashFile) << "\n"
              << "Logo file:       " << OrNone(t.LogoFile) << "\n"
              << "Splash time:     " << t.SplashMilliseconds << " ms\n"
              << "Translation:     " << book.Translation.size() << " bytes\n"
              << "eBook id:        " << GuidToString(book.EBookId) << "\n"
              << "\n"
              << "Permissions:     "
              << Words({{o.AllowCopy, "copy"},
                        {o.AllowPrint, "print"},
                        {o.AllowContextMenu, "context menu"},
                        {o.AllowViewSource, "view source"},
                        {o.AllowHistory, "history"},
                        {o.AllowFavorites, "favorites"},
                        {o.AllowSearch, "search"},
                        {o.AllowUserHelp, "user help"},
                        {o.AllowExternal, "external files"}})
              << "\n"
              << "Window:          " << size << ", " << o.Width << " x " << o.Height << "\n"
              << "Shown:           "
              << Words({{o.ShowMenu, "menu"},
                        {o.ShowCoolBar, "cool bar"},
                        {o.ShowAddressBar, "address bar"},
                        {o.ToolbarText, "toolbar text"},
                        {o.ShowStatusBar, "status bar"},
                        {!o.NoScrollBars, "scroll bars"}})
              << "\n"
              << "Help:            standard help " << YesNo(o.StandardHelp) << ", help file "
              << OrNone(o.HelpFile) << "\n"
              << "Search:          optimised " << YesNo(o.OptimiseSearching) << ", sorted "
              << YesNo(o.SortSearch) << ", target frame " << OrNone(o.TargetFrame) << "\n"
              << "Feedback:        from " << OrNone(o.EmailFrom) << ", encrypted "
              << YesNo(o.EncryptFeedback) << " (key " << (o.EncryptionKey.empty() ? "none" : "set")
              << "), mail inline " << YesNo(o.InlineEmail) << "\n"
              << "Read-ahead:      " << o.CacheSlots << " slots of " << o.CacheSlotSize
              << " bytes\n";
}

int RunList(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: folioweaver list EBOOK\n";
        return 2;
    }
    EBookContents book;
    try {
        book = LoadEBook(args[0]);
    } catch (const FormatError& e) {
        std::cerr << "folioweaver list: " << TerminalSafe(e.what()) << "\n";
        return 1;
    }
    PrintCatalog(args[0], book);
    PrintTail(book);
    std::cout.flush();
    return std::cout ? 0 : 1;
}

} // namespace

FW_COMMAND("list", "list EBOOK", "the catalog and settings of an eBook", RunList,
           R"(Prints the catalog (offset, stored size, coded or plain, name, and a page's title,
keywords and flags) and the eBook's settings (home page, source folder, mail
server, splash and logo, translation, identifier, window options, permissions).
Names are printed with control bytes escaped; an encryption key is never printed.

Exit status: 0, or 1 when the file is no eBook or is damaged.
)");

} // namespace fw::app
