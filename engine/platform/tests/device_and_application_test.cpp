/*
 * Checks the device identifier, the application facts and the data root against real files in
 * temporary folders. Many tests follow one pattern: prepare or damage files under the root, call
 * Restart to stand for a new run of the program, then ask for the identifier and look at what is
 * on disk. The identifier is kept in "device-id" and again in "backup/device-id", and the saves
 * made with it decide what may happen when the copies are lost or differ. The later tests cover
 * addresses to open, the choice of root and its lock.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/log_capture.h"
#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/platform/file.h"
#include "engine/platform/paths.h"
#include "engine/testing/data_root_lock.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using engine::testing::IsDataRootLocked;
using testing_support::PlatformTest;
using testing_support::TempFolder;

class DeviceInfoTest : public PlatformTest {};

TEST_F(DeviceInfoTest, TheIdentifierIsMadeOnceAndStaysTheSameAcrossRuns) {
  const std::string first = DeviceInfo::uniqueId();
  // 32 lowercase hexadecimal digits, and the file below holds just these, without a line end.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
  }));
  EXPECT_EQ(File::ReadAllText(root() / "device-id"), first);

  // A second run on the same data root.
  Restart();
  EXPECT_EQ(DeviceInfo::uniqueId(), first);

  // Another data root is another device.
  TempFolder other;
  // The new root holds no identifier file, so a fresh one has to be made there.
  Restart(other.path());
  EXPECT_NE(DeviceInfo::uniqueId(), first);
}

TEST_F(DeviceInfoTest, TheIdentifierIsKeptTwiceAndALostCopyComesBackFromTheOther) {
  const std::string first = DeviceInfo::uniqueId();
  const auto kept = root() / "device-id";
  const auto copy = root() / "backup" / "device-id";
  EXPECT_EQ(File::ReadAllText(copy), first);

  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  // Covers both places, each with its file missing and with its file unusable: empty, blank or
  // holding bytes that are no identifier.
  const std::vector<Case> cases{
      {"kept file deleted", [&] { File::Delete(kept); }},
      {"kept file emptied", [&] { File::WriteAllText(kept, ""); }},
      {"kept file damaged", [&] { File::WriteAllText(kept, std::string("\0\x01\xff", 3)); }},
      {"copy deleted", [&] { File::Delete(copy); }},
      {"copy emptied", [&] { File::WriteAllText(copy, "  \n"); }},
      {"copy folder deleted", [&] { std::filesystem::remove_all(root() / "backup"); }},
  };
  // The cases share one root and follow each other. That works because each ends with both files
  // whole again, which the last two checks confirm.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage();
    // The damage is done before the restart, so the new run has to cope with what it finds on
    // disk.
    Restart(root());
    EXPECT_EQ(DeviceInfo::uniqueId(), first);
    EXPECT_EQ(File::ReadAllText(kept), first) << "both copies are whole again";
    EXPECT_EQ(File::ReadAllText(copy), first);
  }
}

TEST_F(DeviceInfoTest, ALostIdentifierIsNotMadeAnewWhileSavesMadeWithItExist) {
  const std::string first = DeviceInfo::uniqueId();
  // Stored text: Base64 of whole cipher blocks, enciphered with a key built from the identifier.
  const auto save = root() / "files" / "MainData";
  // 24 characters ending in "==" stand for 16 bytes, which is enough to pass as a save.
  const std::string stored = "sCfQSvUjsU0ells6GuDotw==";
  File::WriteAllText(save, stored);
  File::Delete(root() / "device-id");
  File::Delete(root() / "backup" / "device-id");

  Restart(root());
  // Created after the restart, so it counts only what the two calls below log.
  LogCapture log;
  // The second call shows that the refusal is not a one-time matter: it has to throw again, but
  // without another log entry.
  for (int call = 0; call < 2; ++call) {
    try {
      DeviceInfo::uniqueId();
      FAIL() << "expected FileError";
    } catch (const FileError& error) {
      EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "logged once, refused every time";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "saves"));
  // A new identifier on disk would be accepted by the next run, and the saves made with the old
  // one could then no longer be read.
  EXPECT_FALSE(File::Exists(root() / "device-id")) << "no new identifier";
  EXPECT_FALSE(File::Exists(root() / "backup" / "device-id"));
  EXPECT_EQ(File::ReadAllText(save), stored);

  // Putting the file back reads the saves again.
  File::WriteAllText(root() / "device-id", first);
  // One restored file is enough, and the refusal does not outlast the run that gave it.
  Restart(root());
  EXPECT_EQ(DeviceInfo::uniqueId(), first);
}

TEST_F(DeviceInfoTest, WithNothingSavedALostIdentifierIsSimplyMadeAnew) {
  const std::string first = DeviceInfo::uniqueId();
  File::Delete(root() / "device-id");
  File::Delete(root() / "backup" / "device-id");
  // Temporary files, pictures in their folders and files that hold no stored text are no saves.
  File::WriteAllText(root() / "files" / ".MainData.tmp-a1B2c3", "sCfQSvUjsU0ells6GuDotw==");
  File::CreateDirectory(root() / "persistent" / "Coloring");
  // The content would pass as a save, so only the place, a folder below "persistent", rules it
  // out. For the temporary file above it is the name.
  File::WriteAllText(root() / "persistent" / "Coloring" / "cat.png", "sCfQSvUjsU0ells6GuDotw==");
  File::WriteAllText(root() / "persistent" / "notes.json", R"({"written":"before any save"})");
  // Four characters stand for 3 bytes, less than a block.
  File::WriteAllText(root() / "data" / "short", "abcd");  // Base64, but not of cipher blocks

  Restart(root());
  LogCapture log;
  const std::string second = DeviceInfo::uniqueId();
  // With no save to lose, the new identifier is made without an error being logged.
  EXPECT_NE(second, first);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(File::ReadAllText(root() / "device-id"), second);
}

TEST_F(DeviceInfoTest, ANewIdentifierThatCanBeKeptNowhereIsNotGivenOut) {
  // Neither place can take a file: a folder where the identifier goes, a file where its copy's
  // folder goes.
  File::CreateDirectory(root() / "device-id");
  // A file in the place of the folder, so nothing can be created below it.
  File::WriteAllText(root() / "backup", "not a folder");
  Restart(root());
  LogCapture log;
  EXPECT_THROW(DeviceInfo::uniqueId(), FileError) << "saves made with it could never be read";
  // The second call shows that the identifier that could not be kept was not held in memory and
  // given out later.
  EXPECT_THROW(DeviceInfo::uniqueId(), FileError);

  // Once a place can take it, the next call makes one and keeps it.
  std::filesystem::remove(root() / "backup");
  // "device-id" is still a folder here, so a single usable place is enough. No restart is needed
  // either, as the failure is not remembered.
  const std::string id = DeviceInfo::uniqueId();
  EXPECT_EQ(File::ReadAllText(root() / "backup" / "device-id"), id);
  Restart(root());
  EXPECT_EQ(DeviceInfo::uniqueId(), id);
}

TEST_F(DeviceInfoTest, OfTwoDifferentCopiesTheOneTheSavesDecipherWithIsUsedAndTheOtherKept) {
  const std::string first = "1111aaaa";
  const std::string second = "2222bbbb";
  // Stored texts (Base64 of whole cipher blocks) that stand for saves made with each key.
  const std::string madeWithFirst = "sCfQSvUjsU0ells6GuDotw==";
  const std::string madeWithSecond = "QUFBQUFBQUFCQkJCQkJCQg==";
  const std::string madeWithBoth = "Q0NDQ0NDQ0NERERERERERA==";
  const auto firstPlace = root() / "device-id";
  const auto secondPlace = root() / "backup" / "device-id";
  File::CreateDirectory(root() / "backup");
  // The reference in "used" binds to one of the two strings above, and the checks further down
  // compare its address to tell which one was meant.
  struct Case {
    const char* name;
    std::vector<std::string> saves;  // in name order
    bool installCheck;
    const std::string& used;
  };
  // In the first case Save0 fits both identifiers and only Save1 decides, so the search has to go
  // on past a save that settles nothing. Where no save decides, the identifier in the first place
  // is used.
  const std::vector<Case> cases{
      {"the saves were made with the second", {madeWithBoth, madeWithSecond}, true, second},
      {"the saves were made with the first", {madeWithFirst}, true, first},
      {"no save tells them apart", {madeWithBoth}, true, first},
      {"nothing saved", {}, true, first},
      {"nothing to check the saves with", {madeWithSecond}, false, first},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the saves of the case before, which would otherwise have a say in this one.
    std::filesystem::remove_all(root() / "files");
    File::CreateDirectory(root() / "files");
    for (std::size_t i = 0; i < c.saves.size(); ++i) {
      File::WriteAllText(root() / "files" / ("Save" + std::to_string(i)), c.saves[i]);
    }
    File::WriteAllText(firstPlace, first);
    File::WriteAllText(secondPlace, second);
    // Left over from an earlier case, these files could satisfy the check for the kept copy.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(firstPlace.string() + ".other");
    std::filesystem::remove(secondPlace.string() + ".other");
    Restart(root());
    if (c.installCheck) {
      // Stands in for deciphering. For madeWithSecond it answers false with the first identifier
      // and true with the second; for madeWithBoth it answers true with either. It has to be
      // installed before uniqueId is called, since that is where it is used.
      DeviceInfo::SetSavesCheck([&](std::string_view id, std::string_view stored) {
        return stored == madeWithBoth || stored == (id == first ? madeWithFirst : madeWithSecond);
      });
    }
    LogCapture log;
    EXPECT_EQ(DeviceInfo::uniqueId(), c.used);
    EXPECT_EQ(File::ReadAllText(firstPlace), c.used) << "both places hold the one used";
    EXPECT_EQ(File::ReadAllText(secondPlace), c.used);
    const std::string& notUsed = &c.used == &first ? second : first;
    // The place that held the unused identifier is overwritten, so its old content is expected
    // beside it under the added ".other".
    const auto otherPlace = &c.used == &first ? secondPlace : firstPlace;
    EXPECT_EQ(File::ReadAllText(otherPlace.string() + ".other"), notUsed);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, notUsed)) << "identifiers are not logged";

    // The next run finds the copies agreeing.
    Restart(root());
    EXPECT_EQ(DeviceInfo::uniqueId(), c.used);
  }
}

TEST_F(DeviceInfoTest, TheIdentifierIsNotReadThroughASymbolicLink) {
  const std::string kept = "0123456789abcdef";
  TempFolder elsewhere;
  // The target holds a different identifier of the right form, so reading through a link would
  // show in the result.
  File::WriteAllText(elsewhere.path() / "device-id", "fedcba9876543210");
  File::CreateDirectory(root() / "backup");
  File::WriteAllText(root() / "device-id", kept);
  File::WriteAllText(root() / "backup" / "device-id", kept);
  // "plant" swaps one of the two files for a link, and "rewritten" names the place that must be a
  // plain file afterwards.
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::filesystem::path rewritten;
  };
  const std::vector<Case> cases{
      {"the identifier is a link",
       [&] {
         File::Delete(root() / "device-id");
         std::filesystem::create_symlink(elsewhere.path() / "device-id", root() / "device-id");
       },
       root() / "device-id"},
      {"the copy is a link",
       [&] {
         File::Delete(root() / "backup" / "device-id");
         std::filesystem::create_symlink(elsewhere.path() / "device-id",
                                         root() / "backup" / "device-id");
       },
       root() / "backup" / "device-id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    Restart(root());
    LogCapture log;
    // The other place still holds the real identifier, so it can be used and written back.
    EXPECT_EQ(DeviceInfo::uniqueId(), kept);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "symbolic link"));
    EXPECT_EQ(File::KindOf(c.rewritten), FileKind::Regular) << "the link is replaced";
    EXPECT_EQ(File::ReadAllText(c.rewritten), kept);
    // An unchanged target shows that the link itself was replaced and not written through.
    EXPECT_EQ(File::ReadAllText(elsewhere.path() / "device-id"), "fedcba9876543210");
  }

  // A copy folder that is a link is neither read nor written through.
  std::filesystem::remove_all(root() / "backup");
  // With the real folder and "device-id" both gone, the only identifier left is the one behind the
  // link. A new one has to be made, and it must not appear in the linked folder.
  std::filesystem::create_directory_symlink(elsewhere.path(), root() / "backup");
  File::Delete(root() / "device-id");
  Restart(root());
  const std::string made = DeviceInfo::uniqueId();
  EXPECT_NE(made, "fedcba9876543210");
  EXPECT_EQ(File::ReadAllText(root() / "device-id"), made);
  EXPECT_EQ(File::ReadAllText(elsewhere.path() / "device-id"), "fedcba9876543210");
}

TEST_F(DeviceInfoTest, AConfiguredIdentifierWinsAndNothingIsWritten) {
  DeviceInfo::SetConfiguredId("abc");
  EXPECT_EQ(DeviceInfo::uniqueId(), "abc");
  // The configured value is not kept, so it does not take the place of a made identifier on disk.
  EXPECT_FALSE(File::Exists(root() / "device-id"));

  DeviceInfo::SetConfiguredId(std::string());  // empty means none
  // Without a configured value the identifier is made as usual, which its 32 characters show.
  EXPECT_EQ(DeviceInfo::uniqueId().size(), 32u);
}

TEST_F(DeviceInfoTest, DeviceFactsAreSettable) {
  EXPECT_FALSE(DeviceInfo::operatingSystem().empty());
  DeviceInfo::SetName("Pixel");
  DeviceInfo::SetModel("Google Pixel 7");
  DeviceInfo::SetOperatingSystem("Android OS 14");
  DeviceInfo::SetPlatform(RuntimePlatform::Android);
  EXPECT_EQ(DeviceInfo::name(), "Pixel");
  EXPECT_EQ(DeviceInfo::model(), "Google Pixel 7");
  EXPECT_EQ(DeviceInfo::operatingSystem(), "Android OS 14");
  // Set through DeviceInfo and read through Application, so both have to use the same value.
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
}

class ApplicationTest : public PlatformTest {};

TEST_F(ApplicationTest, OpenUrlAcceptsOnlyWebAndMailAddresses) {
  struct Case {
    const char* url;
    bool accepted;
  };
  // Schemes match in any case. A scheme with nothing behind it, a relative path, a line break
  // inside the address and an empty string are refused like the foreign schemes.
  for (const Case& c :
       {Case{"https://example.org/help?q=1", true}, Case{"HTTP://example.org", true},
        Case{"mailto:support@example.org?body=my%20secret", true},
        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
        Case{"intent://scan/#Intent;end", false}, Case{"https:", false},
        Case{"relative/path", false}, Case{"https://a\nb", false}, Case{"", false}}) {
    SCOPED_TRACE(c.url);
    // A new engine for each case, so the list of opened addresses starts empty and its size tells
    // about this one alone.
    Restart();
    LogCapture log;
    EXPECT_EQ(Application::OpenUrl(c.url), c.accepted);
    EXPECT_EQ(Application::openedUrls().size(), c.accepted ? 1u : 0u);
    // "secret" sits in the body of an accepted mail address and "passwd" in a refused file
    // address, so neither log entry may quote the address in full.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "secret"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "passwd"));
  }
}

TEST_F(ApplicationTest, FactsAreSettableAndResettable) {
  EXPECT_EQ(Application::reachability(), NetworkReachability::NotReachable);
  Application::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::SetInEditorMode(true);
  Application::SetVersion("2.3.1");
  // Only records the request; the test reads it back below and runs on.
  Application::Quit();
  EXPECT_EQ(Application::reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(Application::inEditorMode());
  EXPECT_EQ(Application::version(), "2.3.1");
  EXPECT_TRUE(Application::quitRequested());
  Restart();  // facts live in the engine: a new one starts from the defaults
  EXPECT_EQ(Application::reachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(Application::quitRequested());
}

TEST(PathsTest, DataRootFromArguments) {
  using Args = std::vector<std::string_view>;
  // The value may follow as the next argument or after an equals sign. The option without a value
  // counts as not given.
  EXPECT_EQ(Paths::DataRootFromArguments(Args{"tuffin", "--frames", "5", "--data-root", "/tmp/x"}),
            std::filesystem::path("/tmp/x"));
  EXPECT_EQ(Paths::DataRootFromArguments(Args{"tuffin", "--data-root=/tmp/y"}),
            std::filesystem::path("/tmp/y"));
  EXPECT_EQ(Paths::DataRootFromArguments(Args{"tuffin", "--data-root"}), std::nullopt);
  EXPECT_EQ(Paths::DataRootFromArguments(Args{"tuffin"}), std::nullopt);
}

// Runs `body` with an environment variable set, then puts it back.
void WithEnvironment(const char* name, const std::string& value,
                     const std::function<void()>& body) {
  const char* before = std::getenv(name);
  // Copied at once, because setenv may invalidate the pointer from getenv. The optional keeps an
  // unset variable apart from an empty one, so it can be unset again.
  const std::optional<std::string> saved =
      before != nullptr ? std::optional<std::string>(before) : std::nullopt;
  ::setenv(name, value.c_str(), 1);
  // The old value is put back after this call, so the body must not let an exception out.
  body();
  if (saved) {
    ::setenv(name, saved->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

TEST_F(DeviceInfoTest, ADataRootThatCannotBeUsedIsAFileErrorAndChangesNothing) {
  const auto file = root() / "a-file";
  File::WriteAllText(file, "x");
  File::CreateDirectory(root() / "read-only");
  ::chmod((root() / "read-only").c_str(), 0500);
  struct Case {
    std::filesystem::path root;
    std::errc reason;
  };
  // A path below a plain file and the file itself both fail with the same reason.
  std::vector<Case> cases{{file / "below", std::errc::not_a_directory},
                          {file, std::errc::not_a_directory}};
  if (::geteuid() != 0) {  // root writes anywhere
    cases.push_back({root() / "read-only", std::errc::permission_denied});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root.string());
    try {
      Paths::SetDataRoot(c.root);
      FAIL() << "expected FileError";
    } catch (const FileError& error) {
      // The error names the root that was asked for, not a folder below it.
      EXPECT_EQ(error.path(), c.root);
      EXPECT_EQ(error.code(), c.reason);
    }
    EXPECT_EQ(Paths::dataRoot(), root()) << "the root in use stays";
  }

  // The default root, on first use through the device identifier.
  WithEnvironment("XDG_DATA_HOME", file.string(), [&] {
    // XDG_DATA_HOME points to a plain file here, so the default root cannot be created under it.
    // The error has to come out of uniqueId, the first call to need a root.
    RestartWithoutDataRoot();
    EXPECT_THROW(DeviceInfo::uniqueId(), FileError);
  });
  ::chmod((root() / "read-only").c_str(), 0700);
}

TEST_F(DeviceInfoTest, AnEngineHoldsItsDataRootUntilItGoesOrMovesOn) {
  EXPECT_TRUE(IsDataRootLocked(root()));
  // Its own writes in flight survive the root being set again.
  const auto inFlight = root() / "files" / ".MainData.tmp-a1B2c3";
  // Named like an unfinished write, which is just what taking over a root clears away.
  File::WriteAllText(inFlight, "half a save");
  // Setting the root already in use must not count as taking it over, or the clearing would remove
  // a write of the running engine.
  Paths::SetDataRoot(root());
  EXPECT_TRUE(File::Exists(inFlight));

  TempFolder other;
  // Moving on releases the old root and locks the new one.
  Paths::SetDataRoot(other.path());
  EXPECT_FALSE(IsDataRootLocked(root()));
  EXPECT_TRUE(IsDataRootLocked(other.path()));
  RestartWithoutDataRoot();
  EXPECT_FALSE(IsDataRootLocked(other.path())) << "gone with the engine";

  // Once nobody holds the root, what a crash left there goes.
  Restart(root());
  // The old root was free since the move, so this restart takes it over and clears the unfinished
  // file that survived before.
  EXPECT_FALSE(File::Exists(inFlight));
}

TEST_F(DeviceInfoTest, WithoutXdgDataHomeOrHomeThereIsNoDefaultRoot) {
  // Saved by hand, since WithEnvironment can set a variable for a while but not remove one. The
  // copy is made before unsetenv ends the life of the pointed-to text.
  const char* home = std::getenv("HOME");
  const std::string savedHome = home != nullptr ? home : "";
  ::unsetenv("HOME");
  // A relative XDG_DATA_HOME is ignored, and with HOME gone nothing is left to derive a default
  // root from.
  WithEnvironment("XDG_DATA_HOME", "relative/is/not/used", [&] {
    RestartWithoutDataRoot();
    try {
      Paths::dataRoot();
      FAIL() << "expected FileError";
    } catch (const FileError& error) {
      // The message has to mention HOME, so that the user learns which variable is missing.
      EXPECT_NE(error.code().message().find("HOME"), std::string::npos) << error.what();
    }
  });
  // Put back only if it was set, so an unset HOME does not come back as an empty one.
  if (home != nullptr) ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(DeviceInfoTest, TheDataRootHasTheDeviceFolders) {
  EXPECT_EQ(Paths::persistentData(), root() / "persistent");
  EXPECT_EQ(Paths::androidFiles(), root() / "files");
  EXPECT_EQ(Paths::androidData(), root() / "data");
  // The test creates none of these, so they have to exist once the root is set up and its paths
  // are asked for.
  for (const auto& folder :
       {Paths::persistentData(), Paths::androidFiles(), Paths::androidData(), Paths::cache()}) {
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  }
}

}  // namespace
}  // namespace engine
