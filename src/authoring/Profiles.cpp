/*
 * Moves a page's option values and identifier between the registry, profile files and an options
 * model. Export gathers the identifier and the values of the page's options subkey into a Profile,
 * turns it into bytes with ProfileBytes and writes them through a private OutputFile. Import
 * parses the whole file with ReadProfile before it writes anything to the registry. The identifier
 * helpers read, create or replace the 16-byte value under the page's GUID subkey. ApplyProfile
 * passes the values to an OptionsModel without touching the registry.
 */
#include "authoring/Profiles.h"
#include "authoring/Error.h"

#include "authoring/OptionsModel.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/Guid.h"
#include "core/OutputFile.h"
#include "core/Registry.h"
#include "core/StreamStrings.h"
#include "core/WholeFile.h"

#include <algorithm>
#include <stdexcept>

namespace fw::authoring {

namespace {

// Subkey paths joined with a backslash: for "Pages\A" they are "Pages\A\GUID" and
// "Pages\A\tfOptions".
std::string IdKey(const std::string& profileKey) {
    return profileKey + "\\" + std::string(kProfileIdKey);
}
std::string OptionsKey(const std::string& profileKey) {
    return profileKey + "\\" + std::string(kProfileOptionsKey);
}

} // namespace

std::vector<uint8_t> ProfileBytes(const Profile& profile) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes, "profile");
    out.WriteBytes(profile.Id.data(), profile.Id.size());
    // The count follows the 16 identifier bytes, which is the order ReadProfile expects.
    out.WriteI32(int32_t(profile.Values.size()));
    for (const auto& [name, text] : profile.Values) {
        WriteStreamString(out, name, "value name");
        WriteStreamString(out, text, "value text");
    }
    return bytes;
}

Profile ReadProfile(const std::string& path) {
    ByteReader in = ByteReader::OpenFile(path);
    Profile profile;
    in.ReadInto(profile.Id.data(), profile.Id.size(), "identifier");
    const int32_t count = in.ReadI32("value count");
    // A negative count fails here, before it is widened for the size check.
    if (count < 0) in.Fail("value count " + std::to_string(count) + " is negative");
    // Every value takes at least its two length fields.
    if (uint64_t(count) * 8 > in.remaining())
        in.Fail("value count " + std::to_string(count) + " needs at least " +
                std::to_string(uint64_t(count) * 8) + " bytes, only " +
                std::to_string(in.remaining()) + " left");
    // The size check bounds the count by the bytes left, so a large count in a short file cannot
    // make this reserve allocate much. With 100 bytes left, at most 12 values pass, since 13 would
    // need 104 bytes.
    profile.Values.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // Names the value, counting from 1, in any error raised while its two strings are read.
        ByteReader::Scope scope(in, "value " + std::to_string(i + 1));
        std::string name = ReadStreamString(in, "name");
        std::string text = ReadStreamString(in, "text");
        profile.Values.emplace_back(std::move(name), std::move(text));
    }
    // The file must end exactly after the last value.
    if (!in.atEnd()) in.Fail(std::to_string(in.remaining()) + " bytes after the last value");
    return profile;
}

std::optional<EBookIdBytes> ReadProfileId(Registry& registry, const std::string& profileKey) {
    const std::vector<uint8_t> code = registry.ReadBinary(IdKey(profileKey), kProfileIdValue);
    // A value of any other length, including an empty one, counts as no identifier.
    if (code.size() != 16) return std::nullopt;
    EBookIdBytes id;
    std::copy(code.begin(), code.end(), id.begin());
    return id;
}

Profile ProfileFromRegistry(Registry& registry, const std::string& profileKey) {
    Profile profile;
    const auto id = ReadProfileId(registry, profileKey);
    // An export needs the identifier, so the values are not read without it.
    if (!id) throw ProfileError(kCannotAccessProfileMessage);
    profile.Id = *id;
    const std::string key = OptionsKey(profileKey);
    // Values are taken in the order ValueNames lists them, and that order is kept in the file.
    for (const auto& name : registry.ValueNames(key))
        profile.Values.emplace_back(name, registry.ReadString(key, name));
    return profile;
}

void ExportProfile(Registry& registry, const std::string& profileKey, const std::string& path) {
    const std::vector<uint8_t> bytes = ProfileBytes(ProfileFromRegistry(registry, profileKey));
    // A profile holds the options' encryption key: readable by its owner only.
    OutputOptions options;
    options.Mode = OutputMode::Private;
    OutputFile file(path, std::move(options));
    file.Write(bytes);
    file.Commit();
}

void ImportProfile(Registry& registry, const std::string& profileKey, const std::string& path) {
    // The whole file is parsed first, so a format error stops the import before the registry is
    // written. The identifier is written before the values, so a value that fails to be written
    // leaves the new identifier and the values written before it.
    const Profile profile = ReadProfile(path);
    if (!registry.WriteBinary(IdKey(profileKey), kProfileIdValue, profile.Id))
        throw ProfileError("cannot write the profile's identifier to the registry");
    const std::string key = OptionsKey(profileKey);
    for (const auto& [name, text] : profile.Values)
        if (!registry.WriteString(key, name, text))
            throw ProfileError("cannot write the profile's value \"" + name + "\" to the registry");
}

EBookIdBytes EnsurePageId(Registry& registry, const std::string& profileKey) {
    // An identifier of 16 bytes is returned unchanged, and only a missing or wrongly sized one is
    // replaced.
    if (auto id = ReadProfileId(registry, profileKey)) return *id;
    return RenewProfileId(registry, profileKey);
}

EBookIdBytes RenewProfileId(Registry& registry, const std::string& profileKey) {
    const Guid guid = NewGuid();
    EBookIdBytes id;
    std::copy(guid.begin(), guid.end(), id.begin());
    // A store that cannot keep it throws: no eBook gets an identifier its page lost.
    registry.WriteBinary(IdKey(profileKey), kProfileIdValue, id);
    return id;
}

void ApplyProfile(OptionsModel& model, const Profile& profile) {
    // A name given twice in the profile keeps its last text.
    ControlStates states;
    for (const auto& [name, text] : profile.Values)
        states[name] = text;
    model.ApplyStates(states);
    // Runs after ApplyStates, so DirList is rebuilt from the ebHiddenDirs text the profile may
    // just have set.
    model.LoadDirList();
}

} // namespace fw::authoring
