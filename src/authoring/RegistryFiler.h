#pragma once
// The options filer on the Registry: the values of one section (a subkey of the page's
// options key, "TfOptions" for the options dialog), one string value per control.

#include "authoring/DataFiler.h"

#include <string>
#include <string_view>

namespace fw {
class Registry;
}

namespace fw::authoring {

class TDataRegistryFiler final : public TDataFiler {
public:
    // Works on `optionsKey` + "\" + `section` of `registry`, which it does not own.
    TDataRegistryFiler(Registry& registry, std::string optionsKey, std::string section);

    const std::string& Section() const { return section_; }
    // The string value `ident` of the section; `def` when it is missing or no string.
    // Throws RegistryError when the store cannot be read.
    std::string ReadString(std::string_view ident, std::string_view def) override;
    // Writes the string value. Throws RegistryError when the store cannot be written.
    void WriteString(std::string_view ident, std::string_view value) override;

private:
    Registry& registry_;
    std::string key_;
    std::string section_;
};

} // namespace fw::authoring
