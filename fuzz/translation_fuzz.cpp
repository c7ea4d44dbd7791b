// A translation file as an eBook may carry it: the input is tried both as the stored item
// of the translation block (expanded, bounded) and as the file's text itself, and planned
// against a window. Nothing may crash, hang or throw.
#include "reader/ProfileText.h"
#include "reader/Translation.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

const fw::reader::ControlNames& Window() {
    using K = fw::reader::ControlKind;
    static const fw::reader::ControlNames names{
        {"bBack", K::ToolButton},        {"bPrint", K::ToolButton},     {"mPrint", K::MenuItem},
        {"mLargest", K::MenuItem},       {"mpLargest", K::MenuItem},    {"mMail", K::MenuItem},
        {"mpMail", K::MenuItem},         {"bCurrentOnly", K::CheckBox}, {"msRemove", K::MenuItem},
        {"bStartSearch", K::ToolButton}, {"cbSearchWhere", K::Other},
    };
    return names;
}

void Plan(const fw::reader::ProfileFile& file) {
    const fw::reader::TranslationPlan plan = fw::reader::PlanTranslation(file, Window());
    for (const auto& change : plan.changes)
        if (change.objectName.empty() || Window().count(change.objectName) == 0) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const fw::reader::LoadedTranslation stored = fw::reader::LoadTranslation(bytes);
    if (stored.file) Plan(*stored.file);
    Plan(fw::reader::ProfileFile(fw::reader::DecodeProfileText(bytes).text));
    return 0;
}
