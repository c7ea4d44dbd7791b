/*
 * Turns a stored translation block into a ProfileFile and then into a plan of text changes.
 * LoadTranslation expands the block through CappedSink, trims a cut file to whole lines and
 * decodes it. PlanTranslation runs Planner, whose Run visits the sections in a fixed order and
 * collects changes, scope texts, messages and notes into one TranslationPlan. Menu must run before
 * PopupTwins, because PopupTwins reuses the captions Menu recorded in menuCaptions_.
 */
#include "reader/Translation.h"

#include "compress/CoderIO.h"
#include "compress/ItemCoder.h"
#include "core/CaseFold.h"
#include "core/Messages.h"
#include "reader/ProfileText.h"

#include <set>
#include <unordered_map>

namespace fw::reader {

namespace {

// Keeps at most `cap` bytes and then stops the expansion.
class CappedSink final : public compress::ByteSink {
public:
    struct Full {};
    CappedSink(std::vector<std::uint8_t>& out, std::size_t cap) : out_(out), cap_(cap) {}
    // Copies what still fits, then throws Full when a write overflows: with cap 10 and 8 bytes
    // held, a write of 5 keeps 2 bytes and throws, which ends ExpandItem.
    void Write(const std::uint8_t* src, std::size_t n) override {
        const std::size_t room = cap_ - out_.size();
        out_.insert(out_.end(), src, src + std::min(n, room));
        if (n > room) throw Full{};
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t cap_;
};

// Notes beyond this count are only counted in dropped_, and Run then adds one summary note, so
// notes can hold 51 strings.
constexpr std::size_t kMaxNotes = 50;

class Controls {
public:
    explicit Controls(const ControlNames& names) {
        // ControlNames is iterated in byte order, so of two names that fold alike, the one that
        // sorts first is kept.
        for (const auto& [name, kind] : names)
            byFolded_.try_emplace(FoldCase(name), Control{name, kind});
    }
    struct Control {
        std::string name;
        ControlKind kind;
    };
    const Control* Find(std::string_view name) const {
        const auto it = byFolded_.find(FoldCase(name));
        return it == byFolded_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, Control> byFolded_;
};

class Planner {
public:
    Planner(const ProfileFile& file, const ControlNames& names) : file_(file), controls_(names) {}

    TranslationPlan Run() {
        ToolBar();
        Menu();
        PopupTwins();
        Searching();
        Messages();
        if (dropped_ > 0)
            plan_.notes.push_back("... and " + std::to_string(dropped_) + " more keys");
        return std::move(plan_);
    }

private:
    // The keys of a section in file order, each name once.
    std::vector<std::string> Keys(std::string_view section) const {
        std::vector<std::string> keys;
        std::set<std::string> seen;
        for (std::string& key : file_.KeyNames(section))
            if (seen.insert(FoldCase(key)).second) keys.push_back(std::move(key));
        return keys;
    }

    std::string Text(std::string_view section, std::string_view key) const {
        // A key listed without "=" reads as kTranslationError.
        return file_.ReadString(section, key, kTranslationError);
    }

    void Note(std::string_view section, std::string_view key, std::string_view why) {
        if (plan_.notes.size() >= kMaxNotes) {
            ++dropped_;
            return;
        }
        plan_.notes.push_back("[" + std::string(section) + "] " + std::string(key) + ": " +
                              std::string(why));
    }

    void ToolBar() {
        for (const std::string& key : Keys("ToolBar")) {
            // Key Print looks for bPrint in any case, and the change carries the control's own
            // spelling from c->name.
            const Controls::Control* c = controls_.Find("b" + key);
            if (c && (c->kind == ControlKind::ToolButton || c->kind == ControlKind::Button ||
                      c->kind == ControlKind::CheckBox))
                plan_.changes.push_back(
                    {c->name, TextTarget::CaptionAndHint, Text("ToolBar", key)});
            else
                Note("ToolBar", key, c ? "b" + key + " has no caption" : "no control b" + key);
        }
    }

    void Menu() {
        for (const std::string& key : Keys("Menu")) {
            const Controls::Control* c = controls_.Find("m" + key);
            if (c && c->kind == ControlKind::MenuItem) {
                std::string text = Text("Menu", key);
                // Stored under the folded name so that PopupTwins can find it with FoldCase(main).
                menuCaptions_[FoldCase(c->name)] = text;
                plan_.changes.push_back({c->name, TextTarget::Caption, std::move(text)});
            } else {
                Note("Menu", key, c ? "m" + key + " is no menu item" : "no menu item m" + key);
            }
        }
    }

    void PopupTwins() {
        static constexpr std::pair<std::string_view, std::string_view> kTwins[] = {
            {"mpLargest", "mLargest"}, {"mpLarger", "mLarger"},     {"mpMedium", "mMedium"},
            {"mpSmaller", "mSmaller"}, {"mpSmallest", "mSmallest"}, {"mpMail", "mMail"},
            {"mpNews", "mNews"}};
        for (const auto& [twin, main] : kTwins) {
            const auto caption = menuCaptions_.find(FoldCase(main));
            const Controls::Control* c = controls_.Find(twin);
            // A twin changes only when its main item was renamed in Menu and the twin itself
            // exists as a menu item.
            if (caption != menuCaptions_.end() && c && c->kind == ControlKind::MenuItem)
                plan_.changes.push_back({c->name, TextTarget::Caption, caption->second});
        }
    }

    void Searching() {
        ScopeListTexts& scope = plan_.scope;
        for (const std::string& key : Keys("Searching")) {
            // A control named b+key takes precedence, so the scope keys below apply only when no
            // such control exists; they compare exactly, so titlesonly falls through to a note.
            if (const Controls::Control* c = controls_.Find("b" + key)) {
                if (c->kind == ControlKind::CheckBox)
                    plan_.changes.push_back({c->name, TextTarget::Caption, Text("Searching", key)});
                else if (c->kind == ControlKind::ToolButton)
                    plan_.changes.push_back({c->name, TextTarget::Hint, Text("Searching", key)});
                else
                    Note("Searching", key, "b" + key + " is no check box or tool button");
            } else if (key == "TitlesOnly") {
                scope.titles = Text("Searching", key);
            } else if (key == "KeywordsOnly") {
                scope.keywords = Text("Searching", key);
            } else if (key == "AllText") {
                scope.allText = Text("Searching", key);
            } else if (key == "RemoveThisPage") {
                const Controls::Control* remove = controls_.Find("msRemove");
                if (remove && remove->kind == ControlKind::MenuItem)
                    plan_.changes.push_back(
                        {remove->name, TextTarget::Caption, Text("Searching", key)});
                else
                    Note("Searching", key, "no menu item msRemove");
            } else {
                Note("Searching", key, "no control b" + key);
            }
        }
        // Checked after the loop, so the keywords text decides wherever it stood in the section;
        // resetting it means keywords and keywordsRemoved are never both set.
        if (scope.keywords && SameTextIgnoreCase(*scope.keywords, "DELETE")) {
            scope.keywords.reset();
            scope.keywordsRemoved = true;
        }
    }

    void Messages() {
        // Uses Value rather than Text, so a missing or valueless message stays empty and
        // ApplyMessages leaves that message unchanged.
        for (int n = 1; n <= kMessageCount; ++n)
            plan_.messages[static_cast<std::size_t>(n - 1)] =
                file_.Value("Messages", "Message" + std::to_string(n));
    }

    const ProfileFile& file_;
    Controls controls_;
    TranslationPlan plan_;
    std::unordered_map<std::string, std::string> menuCaptions_; // folded name -> caption
    std::size_t dropped_ = 0;
};

} // namespace

LoadedTranslation LoadTranslation(std::span<const std::uint8_t> block) {
    LoadedTranslation loaded;
    // An empty block means no translation: no file and no problem.
    if (block.empty()) return loaded;
    std::vector<std::uint8_t> bytes;
    try {
        CappedSink sink(bytes, kMaxTranslationBytes);
        compress::MemorySource source(block.data(), block.size());
        compress::ItemCoder().ExpandItem(source, block.size(), sink);
    } catch (const CappedSink::Full&) {
        // Only whole lines are read: a cut line, or a character cut in two, would change
        // the meaning of what is read.
        std::size_t end = bytes.size();
        // Walks back to the last CR or LF, so a cut line or a split UTF-8 sequence is dropped;
        // with no line break at all, the text becomes empty.
        while (end > 0 && bytes[end - 1] != '\n' && bytes[end - 1] != '\r')
            --end;
        bytes.resize(end);
        // kMaxTranslationBytes >> 20 gives 4 for the 4 MiB limit.
        loaded.problem = "The translation is larger than " +
                         std::to_string(kMaxTranslationBytes >> 20) +
                         " MiB: only its start is read.";
    } catch (const std::exception& e) {
        // Any other failure of the expansion leaves file empty. Full does not derive from
        // std::exception, so it needs the separate catch above.
        loaded.problem = std::string("The translation cannot be read: ") + e.what();
        return loaded;
    }
    // A truncated file still reaches this point, so its first whole lines are read.
    ProfileText text = DecodeProfileText(bytes);
    loaded.encoding = std::move(text.encoding);
    loaded.file.emplace(text.text);
    return loaded;
}

TranslationPlan PlanTranslation(const ProfileFile& file, const ControlNames& controls) {
    return Planner(file, controls).Run();
}

void ApplyMessages(const TranslationPlan& plan) {
    // Only the messages the file gave are set, passed with 1-based numbers as Message1 to Message3
    // are named.
    for (int n = 1; n <= kMessageCount; ++n)
        if (const auto& text = plan.messages[static_cast<std::size_t>(n - 1)])
            SetMessageText(n, *text);
}

} // namespace fw::reader
