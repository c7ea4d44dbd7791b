/*
 * Stores and restores the state of dialog controls by component name, as text through a filer's
 * ReadString and WriteString. A process-wide table maps a class name to the one property stored
 * for controls of that class. GetDataProperty finds a control's class in that table, ignoring
 * case, and then asks the control for that property, rejecting one that is not stored.
 * LoadComponents and SaveComponents walk the controls through ForEachFiled, skipping those with no
 * name or no data property. Each property is converted by its kind: integers as decimal text,
 * enumerations by value name, strings as they are.
 */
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

// Lines starts with three built-in classes, and RegisterDataProperty appends to it; Lock is held
// for every lookup and every append.
struct RegistrationTable {
    std::mutex Lock;
    std::vector<Registration> Lines{
        {"TEdit", "Text"},
        {"TCheckbox", "State"},
        {"TRadioButton", "Checked"},
    };
};

RegistrationTable& Table() {
    // A function-local static is built once, on the first call, and the language makes that
    // construction thread-safe.
    static RegistrationTable table;
    return table;
}

} // namespace

void RegisterDataProperty(std::string_view className, std::string_view propName) {
    auto& table = Table();
    std::lock_guard lock(table.Lock);
    // A class already in the table is refused even with a different property: registering
    // "tedit"/"Caption" throws, naming TEdit.Text.
    for (const auto& line : table.Lines) {
        if (SameTextIgnoreCase(line.ClassName, className)) {
            throw DataPropertyError("Can't register " + std::string(className) + "." +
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
    // An empty name means no class matched, or the class was registered with an empty property
    // name.
    if (propName.empty()) return nullptr;
    const TPropInfo* prop = control.FindProperty(propName);
    return prop && prop->Stored ? prop : nullptr;
}

int32_t TDataFiler::ReadInteger(std::string_view ident, int32_t def) {
    // The default goes in as text, so a missing value comes back as def; text that is not a
    // decimal integer also falls back to def.
    return DecimalOr(ReadString(ident, std::to_string(def)), def);
}

void TDataFiler::WriteInteger(std::string_view ident, int32_t value) {
    WriteString(ident, std::to_string(value));
}

namespace {

// Calls fn(control, name, property) for each control that has a name and a data property.
template <class Fn> void ForEachFiled(std::span<TFilerControl* const> controls, Fn fn) {
    for (TFilerControl* control : controls) {
        const std::string name = control->Name();
        if (name.empty()) continue;
        if (const TPropInfo* prop = GetDataProperty(*control)) fn(*control, name, *prop);
    }
}

// The name of an enumeration's value, or empty when the value has none.
std::string EnumName(const TPropInfo& prop, int32_t value) {
    // A value outside the name list gives an empty name, which then becomes the default passed to
    // ReadString.
    return value >= 0 && size_t(value) < prop.EnumNames.size() ? prop.EnumNames[size_t(value)]
                                                               : std::string();
}

} // namespace

void TDataFiler::LoadComponents(std::span<TFilerControl* const> controls) {
    ForEachFiled(controls,
                 [this](TFilerControl& control, const std::string& name, const TPropInfo& prop) {
                     switch (prop.Kind) {
                     case TTypeKind::Integer:
                         control.SetOrdProp(prop, ReadInteger(name, control.GetOrdProp(prop)));
                         break;
                     case TTypeKind::Enumeration: {
                         const int32_t current = control.GetOrdProp(prop);
                         // The current value's name is the default, so a missing entry reads back
                         // unchanged.
                         const std::string text = ReadString(name, EnumName(prop, current));
                         for (size_t i = 0; i < prop.EnumNames.size(); ++i) {
                             // A name that matches no value leaves the control as it is, and
                             // SetOrdProp is called only when the index changes.
                             if (SameTextIgnoreCase(prop.EnumNames[i], text)) {
                                 if (int32_t(i) != current) control.SetOrdProp(prop, int32_t(i));
                                 break;
                             }
                         }
                         break;
                     }
                     case TTypeKind::String:
                         control.SetStrProp(prop, ReadString(name, control.GetStrProp(prop)));
                         break;
                     }
                 });
}

void TDataFiler::SaveComponents(std::span<TFilerControl* const> controls) {
    ForEachFiled(controls,
                 [this](TFilerControl& control, const std::string& name, const TPropInfo& prop) {
                     switch (prop.Kind) {
                     case TTypeKind::Integer:
                         WriteInteger(name, control.GetOrdProp(prop));
                         break;
                     case TTypeKind::Enumeration: {
                         const int32_t value = control.GetOrdProp(prop);
                         // A value with no name is not written, so the store keeps whatever it
                         // held before under that name.
                         if (value >= 0 && size_t(value) < prop.EnumNames.size())
                             WriteString(name, prop.EnumNames[size_t(value)]);
                         break;
                     }
                     case TTypeKind::String:
                         WriteString(name, control.GetStrProp(prop));
                         break;
                     }
                 });
}

} // namespace fw::authoring
