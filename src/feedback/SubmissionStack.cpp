/*
 * Keeps the stack as a vector of entries in submission order. Put reorders it, and Lines and
 * TemplateVariables flatten it into the name=value list that templates and feedback files read.
 */
#include "feedback/SubmissionStack.h"

#include "core/CaseFold.h"

#include <algorithm>

namespace fw::feedback {

void SubmissionStack::Put(std::string_view key, std::vector<std::string> fields) {
    // With entries A then B, Put("a", {x}) removes A and appends it, giving B then a. A Put with
    // no fields only removes.
    std::erase_if(entries_, [&](const Entry& e) { return SameTextIgnoreCase(e.key, key); });
    if (!fields.empty()) entries_.push_back(Entry{std::string(key), std::move(fields)});
}

std::vector<std::string> SubmissionStack::Lines() const {
    std::vector<std::string> lines;
    for (const Entry& e : entries_)
        lines.insert(lines.end(), e.fields.begin(), e.fields.end());
    return lines;
}

std::vector<std::string> TemplateVariables(const SubmissionStack& stack,
                                           std::string_view executableName) {
    std::vector<std::string> lines = stack.Lines();
    lines.push_back(std::string(kPresentationFileName) + "=" + std::string(executableName));
    return lines;
}

} // namespace fw::feedback
