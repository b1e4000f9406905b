// Undoing what an installation registered: its own Apps & Features key goes,
// another program's key named in a doctored record stays, association keys
// get their earlier default values back or go when they were new, and keys
// that are no association's are never touched.
#include <gtest/gtest.h>

#include <chrono>

#include "UninstallScratch.h"
#include "platform/services/Registry.h"
#include "uninstall/RegistrationRecord.h"
#include "uninstall/RemoveRegistration.h"

namespace qz {
namespace {

using test::UninstallScratch;

constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;
constexpr RegistryRoot kHkcr = RegistryRoot::ClassesRoot;

// The clock count modulo 1000000007 keeps a run's keys apart from ones an earlier run left behind.
// Two calls in the same tick could return the same number, so each test passes different stems.
std::string Unique(const std::string& stem) {
    return stem + std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
}

TEST(RemoveRegistrationTest, OwnEntryGoesAssociationsComeBack) {
    UninstallScratch m;
    const std::string ours = std::string(kUninstallKeys) + "\\" + Unique("QZ ours ");
    const std::string ext = Unique("qzr");
    // InstallLocation names this installation's own folder here, while the other program's key in
    // the next test names a different one. Both keys lie under kUninstallKeys and are recorded in
    // the same way.
    WriteRegistryString(kHklm, ours, "InstallLocation", m.Install());
    WriteRegistryString(kHkcr, "." + ext, "", "ours now");  // existed before with "earlier"
    WriteRegistryString(kHkcr, ext + "\\Shell\\Open\\command", "", "\"ours.exe\" \"%1\"");  // new
    // Each association entry holds the key, whether it existed before, and its earlier default
    // value. So true with "earlier" must bring that value back over "ours now", and false with
    // nullopt must remove the key.
    WriteRegistrationRecord(m.Install(), {ours,
                                          {{"." + ext, true, std::string("earlier")},
                                           {ext + "\\Shell\\Open\\command", false, std::nullopt}}});
    std::vector<std::string> notes;
    EXPECT_TRUE(RemoveRegistration(m.Install(), [&](const std::string& n) { notes.push_back(n); }));
    EXPECT_FALSE(RegistryKeyExists(kHklm, ours));
    EXPECT_EQ(ReadRegistryString(kHkcr, "." + ext, ""), "earlier");
    EXPECT_FALSE(RegistryKeyExists(kHkcr, ext + "\\Shell\\Open\\command"));
    EXPECT_FALSE(FileIsThere(RegistrationRecordPath(m.Install())));
    // The extension key was restored, not removed, so the test has to delete it itself.
    DeleteRegistryKey(kHkcr, "." + ext);
    DeleteRegistryKey(kHkcr, ext);
}

TEST(RemoveRegistrationTest, DoctoredRecordTouchesNoOtherKey) {
    UninstallScratch m;
    const std::string other = std::string(kUninstallKeys) + "\\" + Unique("Other program ");
    const std::string clsid = Unique("CLSID\\{qz-test-");
    WriteRegistryString(kHklm, other, "InstallLocation", "C:\\Program Files\\Other");
    WriteRegistryString(kHkcr, clsid, "", "keep");
    // Both association entries claim to be new, which for a real association key means deletion.
    // The empty name would stand for the classes root itself.
    WriteRegistrationRecord(m.Install(), {other, {{clsid, false, std::nullopt}, {"", false, std::nullopt}}});
    RemoveRegistration(m.Install(), [](const std::string&) {});
    EXPECT_EQ(ReadRegistryString(kHklm, other, "InstallLocation"), "C:\\Program Files\\Other");
    EXPECT_EQ(ReadRegistryString(kHkcr, clsid, ""), "keep");
    DeleteRegistryKey(kHklm, other);
    DeleteRegistryKey(kHkcr, clsid);
}

TEST(RegistrationRecordTest, OnlyTheSixKeysOfAnAssociationCount) {
    // Whatever AssociationKeys lists must also pass IsAssociationKey, so a change to one needs the
    // other to follow.
    for (const std::string& key : AssociationKeys("qzx")) EXPECT_TRUE(IsAssociationKey(key)) << key;
    // Near misses: no extension at all, only dots, a leading or trailing backslash, a different
    // verb, and one level below the command key.
    for (const char* key : {"", ".", "..", "CLSID\\{x}", "qzx\\Shell\\Edit", "\\qzx", "qzx\\", "Software\\Classes",
                            "qzx\\shell\\open\\command\\x"})
        EXPECT_FALSE(IsAssociationKey(key)) << key;
}

}  // namespace
}  // namespace qz
