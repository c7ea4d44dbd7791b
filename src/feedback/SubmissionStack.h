#pragma once
// The submission stack: the answers of the forms submitted so far, one entry per stack
// key (the argument of the form action), in the order they were last submitted. It feeds
// templates, feedback files and mail, and lives until a "C" action empties it.

#include <string>
#include <string_view>
#include <vector>

namespace fw::feedback {

class SubmissionStack {
public:
    struct Entry {
        std::string key;
        std::vector<std::string> fields; // "name=value" lines in posting order
        bool operator==(const Entry&) const = default;
    };

    // Removes the entry of `key` (compared without regard to case), then appends the
    // fields under it unless there are none: a form submitted again counts once, last.
    void Put(std::string_view key, std::vector<std::string> fields);
    void Clear() { entries_.clear(); }

    bool Empty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }

    // The field lines of every entry, first entry first, each in its own order.
    std::vector<std::string> Lines() const;

    bool operator==(const SubmissionStack&) const = default;

private:
    std::vector<Entry> entries_;
};

// The name of the line that carries the running program's file name.
inline constexpr std::string_view kPresentationFileName = "PresentationFileName";

// The list templates are filled from and feedback files hold: the stack's lines, then
// "PresentationFileName=" and the running executable's file name (without folder).
std::vector<std::string> TemplateVariables(const SubmissionStack& stack,
                                           std::string_view executableName);

} // namespace fw::feedback
