#pragma once
// The options filer: stores the state of a dialog's controls by component name, and loads
// it back. Which property of a control is stored is decided by the control's class name
// through the registration table:
//
//   TEdit         Text     the text itself
//   TCheckbox     State    "cbUnchecked", "cbChecked" or "cbGrayed"
//   TRadioButton  Checked  "False" or "True"
//
// Class names are compared without regard to case; a derived class does not match. A
// control with no component name, or whose property is not stored, is skipped.
//
// The filer sees controls through TFilerControl, so the same code stores the controls of
// the options window and those of the dialog model that the command line compiles with.

#include "authoring/Error.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fw::authoring {

// Kinds of property the filer knows how to store.
enum class TTypeKind { Integer, Enumeration, String };

// Run-time type information of one published property.
struct TPropInfo {
    std::string Name;
    TTypeKind Kind = TTypeKind::String;
    bool Stored = true;
    // Enumeration kind: the value names, in value order ("cbUnchecked", "cbChecked" ...).
    std::vector<std::string> EnumNames;
};

// What the filer needs of a control.
class TFilerControl {
public:
    virtual ~TFilerControl() = default;
    virtual std::string ClassName() const = 0; // "TCheckbox"
    virtual std::string Name() const = 0;      // the component name, "cbCopy"
    // The published property of that name (compared without regard to case), or nullptr.
    virtual const TPropInfo* FindProperty(std::string_view name) const = 0;
    // Integer properties as an int, enumerations by value index, strings as text.
    virtual int32_t GetOrdProp(const TPropInfo& prop) const = 0;
    virtual void SetOrdProp(const TPropInfo& prop, int32_t value) = 0;
    virtual std::string GetStrProp(const TPropInfo& prop) const = 0;
    virtual void SetStrProp(const TPropInfo& prop, std::string_view value) = 0;
};

// Adds a class to the registration table. Throws DataPropertyError "Can't register %s.%s - %s.%s
// is already registered" when the class is registered already.
void RegisterDataProperty(std::string_view className, std::string_view propName);
// The stored property of a control whose class is registered, or nullptr when its class
// is not registered or the property does not exist or is not stored.
const TPropInfo* GetDataProperty(const TFilerControl& control);

class TDataFiler {
public:
    virtual ~TDataFiler() = default;
    // The value `ident`, or `def` when it is missing.
    virtual std::string ReadString(std::string_view ident, std::string_view def) = 0;
    virtual void WriteString(std::string_view ident, std::string_view value) = 0;

    // Decimal text; a missing value or text that is not a decimal integer gives `def`.
    int32_t ReadInteger(std::string_view ident, int32_t def);
    void WriteInteger(std::string_view ident, int32_t value);

    // Walks the controls in the order given (the owner's creation order) and loads or
    // saves each one that GetDataProperty accepts. A missing value leaves the control as it
    // is; so does a stored value that does not fit it (an enumeration name that does not
    // exist, a non-numeric text for an integer), so a damaged store never leaves the
    // dialog unusable.
    void LoadComponents(std::span<TFilerControl* const> controls);
    void SaveComponents(std::span<TFilerControl* const> controls);
};

} // namespace fw::authoring
