#include "authoring/DataFiler.h"

#include "core/CaseFold.h"
#include "core/CompilerOptions.h"

#include <mutex>
#include <utility>

namespace fw::authoring {

namespace {

struct Registration {
    std::string ClassName;
    std::string PropName;
};

struct RegistrationTable {
    std::mutex Lock;
    std::vector<Registration> Lines{
        {"TEdit", "Text"},
        {"TCheckbox", "State"},
        {"TRadioButton", "Checked"},
    };
};

RegistrationTable& Table() {
    static RegistrationTable table;
    return table;
}

} // namespace

void RegisterDataProperty(std::string_view className, std::string_view propName) {
    auto& table = Table();
    std::lock_guard lock(table.Lock);
    for (const auto& line : table.Lines) {
        if (SameTextIgnoreCase(line.ClassName, className)) {
            throw EDataProp("Can't register " + std::string(className) + "." +
                            std::string(propName) + " - " + std::string(className) + "." +
                            line.PropName + " is already registered");
        }
    }
    table.Lines.push_back({std::string(className), std::string(propName)});
}

const TPropInfo* GetDataProperty(const TFilerControl& control) {
    std::string propName;
    {
        auto& table = Table();
        std::lock_guard lock(table.Lock);
        const std::string className = control.ClassName();
        for (const auto& line : table.Lines) {
            if (SameTextIgnoreCase(line.ClassName, className)) {
                propName = line.PropName;
                break;
            }
        }
    }
    if (propName.empty()) return nullptr;
    const TPropInfo* prop = control.FindProperty(propName);
    return prop && prop->Stored ? prop : nullptr;
}

int32_t TDataFiler::ReadInteger(std::string_view ident, int32_t def) {
    return DecimalOr(ReadString(ident, std::to_string(def)), def);
}

void TDataFiler::WriteInteger(std::string_view ident, int32_t value) {
    WriteString(ident, std::to_string(value));
}

void TDataFiler::LoadComponents(std::span<TFilerControl* const> controls) {
    for (TFilerControl* control : controls) {
        const std::string name = control->Name();
        if (name.empty()) continue;
        const TPropInfo* prop = GetDataProperty(*control);
        if (!prop) continue;
        switch (prop->Kind) {
        case TTypeKind::Integer: {
            const int32_t current = control->GetOrdProp(*prop);
            control->SetOrdProp(*prop, ReadInteger(name, current));
            break;
        }
        case TTypeKind::Enumeration: {
            const int32_t current = control->GetOrdProp(*prop);
            const std::string currentName = current >= 0 && size_t(current) < prop->EnumNames.size()
                                                ? prop->EnumNames[size_t(current)]
                                                : std::string();
            const std::string text = ReadString(name, currentName);
            for (size_t i = 0; i < prop->EnumNames.size(); ++i) {
                if (SameTextIgnoreCase(prop->EnumNames[i], text)) {
                    if (int32_t(i) != current) control->SetOrdProp(*prop, int32_t(i));
                    break;
                }
            }
            break;
        }
        case TTypeKind::String: {
            const std::string current = control->GetStrProp(*prop);
            control->SetStrProp(*prop, ReadString(name, current));
            break;
        }
        }
    }
}

void TDataFiler::SaveComponents(std::span<TFilerControl* const> controls) {
    for (TFilerControl* control : controls) {
        const std::string name = control->Name();
        if (name.empty()) continue;
        const TPropInfo* prop = GetDataProperty(*control);
        if (!prop) continue;
        switch (prop->Kind) {
        case TTypeKind::Integer:
            WriteInteger(name, control->GetOrdProp(*prop));
            break;
        case TTypeKind::Enumeration: {
            const int32_t value = control->GetOrdProp(*prop);
            if (value >= 0 && size_t(value) < prop->EnumNames.size())
                WriteString(name, prop->EnumNames[size_t(value)]);
            break;
        }
        case TTypeKind::String:
            WriteString(name, control->GetStrProp(*prop));
            break;
        }
    }
}

} // namespace fw::authoring
