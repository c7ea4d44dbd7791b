#include "authoring/Profiles.h"
#include "AuthoringTestUtil.h"
#include "authoring/OptionsModel.h"
#include "core/ByteWriter.h"
#include "core/Error.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fw::authoring {
namespace {

using fw::test::ReadFile;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;

class ProfilesTest : public ::testing::Test {
protected:
    TempDir dir;
    Registry registry{dir / "registry.db"};
    const std::string pageA = ProfileKey("/home/ann/site/index.htm");
    const std::string pageB = ProfileKey("/home/bob/site/start.htm");

    // Every value below a page's key, for comparing the registry before and after.
    std::vector<std::string> Dump(const std::string& key) {
        std::vector<std::string> lines;
        for (const char* sub : {"\\GUID", "\\tfOptions"}) {
            for (const auto& name : registry.ValueNames(key + sub)) {
                auto type = registry.ValueType(key + sub, name);
                std::string value = type == RegValueType::Binary
                                        ? [&] {
                                              auto b = registry.ReadBinary(key + sub, name);
                                              return std::string(b.begin(), b.end());
                                          }()
                                        : registry.ReadString(key + sub, name);
                lines.push_back(std::string(sub) + "/" + name + "=" + value);
            }
        }
        return lines;
    }
};

TEST_F(ProfilesTest, ExportThenImportCarriesValuesAndIdentifier) {
    OptionsModel model;
    model.SetText("ebOutputFile", "/home/ann/book");
    model.SetChecked("rbClean", true);
    model.Confirm(registry, pageA);
    ExportProfile(registry, pageA, dir / "a.fwp");

    ImportProfile(registry, pageB, dir / "a.fwp");
    EXPECT_EQ(Dump(pageB), Dump(pageA));
    OptionsModel other;
    other.LoadDialog(registry, pageB);
    EXPECT_EQ(other.Text("ebOutputFile"), "/home/ann/book");
    EXPECT_TRUE(other.Checked("rbClean"));

    // The file: identifier, count, then name and text pairs in registry order.
    const auto bytes = ReadFile(dir / "a.fwp");
    const auto id = registry.ReadBinary(pageA + "\\Guid", "Code");
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_TRUE(std::equal(id.begin(), id.end(), bytes.begin()));
    EXPECT_EQ(bytes[16], 42);
    EXPECT_EQ(bytes[20], 12); // length of "ebOutputFile"
}

TEST_F(ProfilesTest, ExportedProfilesAreReadableByTheOwnerOnly) {
    // The profile holds the encryption key.
    OptionsModel model;
    model.SetText("ebEncryptionKey", "secret");
    model.Confirm(registry, pageA);
    WriteFile(dir / "old.fwp", "an earlier profile");
    ASSERT_EQ(::chmod((dir / "old.fwp").c_str(), 0644), 0);
    const mode_t old = ::umask(0);
    ExportProfile(registry, pageA, dir / "new.fwp");
    ExportProfile(registry, pageA, dir / "old.fwp");
    ::umask(old);
    for (const char* name : {"new.fwp", "old.fwp"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
    }
    EXPECT_EQ(ReadFile(dir / "old.fwp"), ReadFile(dir / "new.fwp"));
}

TEST_F(ProfilesTest, ImportKeepsValuesTheFileDoesNotName) {
    registry.WriteString(pageB + "\\tfOptions", "ebIcon", "/icons/b.ico");
    registry.WriteString(pageB + "\\tfOptions", "ebSecs", "4");
    Profile profile;
    profile.Id.fill(0x42);
    profile.Values = {{"ebSecs", "7"}};
    WriteFile(dir / "p.fwp", ProfileBytes(profile));
    ImportProfile(registry, pageB, dir / "p.fwp");
    EXPECT_EQ(registry.ReadString(pageB + "\\tfOptions", "ebIcon"), "/icons/b.ico");
    EXPECT_EQ(registry.ReadString(pageB + "\\tfOptions", "ebSecs"), "7");

    profile.Values.clear(); // N = 0 still replaces the identifier
    profile.Id.fill(0x17);
    WriteFile(dir / "p.fwp", ProfileBytes(profile));
    ImportProfile(registry, pageB, dir / "p.fwp");
    EXPECT_EQ(registry.ReadBinary(pageB + "\\Guid", "Code"), std::vector<uint8_t>(16, 0x17));
}

TEST_F(ProfilesTest, ExportWithoutIdentifierFailsAndWritesNothing) {
    registry.WriteString(pageA + "\\tfOptions", "ebSecs", "4");
    WriteFile(dir / "old.fwp", "previous profile");
    try {
        ExportProfile(registry, pageA, dir / "old.fwp");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), kCannotAccessProfileMessage);
    }
    EXPECT_EQ(fw::test::ReadText(dir / "old.fwp"), "previous profile");
    EXPECT_THROW(ExportProfile(registry, pageA, dir / "new.fwp"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.fwp"));
}

TEST_F(ProfilesTest, DamagedProfilesLeaveTheRegistryUntouched) {
    OptionsModel model;
    model.SetText("ebOutputFile", "/home/bob/book");
    model.Confirm(registry, pageB);
    const auto before = Dump(pageB);

    Profile good;
    good.Id.fill(0x99);
    good.Values = {{"ebOutputFile", "/evil"}, {"cbCopy", "cbUnchecked"}};
    const std::vector<uint8_t> valid = ProfileBytes(good);
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        auto copy = valid;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + std::ptrdiff_t(at));
        return copy;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty file", {}, "identifier"},
        {"identifier cut short", std::vector<uint8_t>(valid.begin(), valid.begin() + 10),
         "identifier"},
        {"count missing", std::vector<uint8_t>(valid.begin(), valid.begin() + 16), "value count"},
        {"negative count", patched(16, {0xFF, 0xFF, 0xFF, 0xFF}), "negative"},
        {"count beyond the file", patched(16, {0x00, 0x00, 0x10, 0x00}), "value count"},
        {"name length beyond the file", patched(20, {0xFF, 0xFF, 0x00, 0x00}), "value 1"},
        {"last text cut short", std::vector<uint8_t>(valid.begin(), valid.end() - 3), "value 2"},
        {"bytes after the last value",
         [&] {
             auto v = valid;
             v.push_back(0);
             return v;
         }(),
         "after the last value"},
    };
    for (const auto& c : cases) {
        WriteFile(dir / "bad.fwp", c.bytes);
        try {
            ImportProfile(registry, pageB, dir / "bad.fwp");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr("bad.fwp")) << c.what;
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
        EXPECT_EQ(Dump(pageB), before) << c.what;
    }
    EXPECT_THROW(ImportProfile(registry, pageB, dir / "absent.fwp"), std::runtime_error);
    EXPECT_EQ(Dump(pageB), before);
}

TEST_F(ProfilesTest, IdentifierRoutines) {
    EXPECT_FALSE(ReadProfileId(registry, pageA));
    const EBookIdBytes first = EnsurePageId(registry, pageA);
    EXPECT_NE(first, EBookIdBytes{});
    EXPECT_EQ(EnsurePageId(registry, pageA), first);
    EXPECT_EQ(*ReadProfileId(registry, pageA), first);
    const EBookIdBytes renewed = RenewProfileId(registry, pageA);
    EXPECT_NE(renewed, first);
    EXPECT_EQ(*ReadProfileId(registry, pageA), renewed);
    // Version-4 identifiers in the GUID memory layout: the version nibble is in byte 7.
    EXPECT_EQ(renewed[7] >> 4, 4);
}

TEST_F(ProfilesTest, ApplyProfileLaysValuesOverTheModel) {
    OptionsModel model;
    Profile profile;
    profile.Values = {{"ebHiddenDirs", "/x\r\n/y\r\n"}, {"cbMenu", "cbUnchecked"}, {"Bogus", "1"}};
    ApplyProfile(model, profile);
    EXPECT_EQ(model.DirList(), (std::vector<std::string>{"/x", "/y"}));
    EXPECT_FALSE(model.Checked("cbMenu"));
}

// The profile of the start model under a fixed identifier, byte for byte as
// tests/data/profiles/start.fwp holds it.
TEST_F(ProfilesTest, TheStartModelsProfileIsTheKeptFile) {
    EBookIdBytes id;
    for (size_t i = 0; i < id.size(); ++i)
        id[i] = uint8_t(i);
    ASSERT_TRUE(registry.WriteBinary(pageA + "\\GUID", "Code", id));
    OptionsModel model;
    model.Confirm(registry, pageA);
    ExportProfile(registry, pageA, dir / "start.fwp");
    EXPECT_EQ(ReadFile(dir / "start.fwp"),
              ReadFile(std::string(FW_SOURCE_DIR) + "/tests/data/profiles/start.fwp"));
}

} // namespace
} // namespace fw::authoring
