/*
 * Exercises file reads, writes, moves and atomic replacement on a real temporary folder, with
 * POSIX and standard library calls building what the tests need beyond plain files: links, pipes
 * and wider permissions. Paths are built below root(), where the fixture has already made folders
 * such as files and persistent. Where the kind of failure matters, the tests compare the error
 * code carried by FileError. Folder listings back up the replacement checks, since a leftover
 * temporary file would show up as an extra name.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/atomic_replace.h"
#include "engine/platform/file.h"
#include "engine/platform/paths.h"
#include "engine/runtime/main_thread_context.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::FolderEntries;
using testing_support::PlatformTest;

class FileTest : public PlatformTest {};

// Takes ints so that one list can mix character literals with values such as 0xC3. The cast keeps
// only the low eight bits, so 0x1C3 would silently become 0xC3; keep entries within 0 to 255.
Bytes BytesOf(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int value : values) {
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

TEST_F(FileTest, ReadAllTextHonoursTheByteOrderMark) {
  // "hé€" (U+0068, U+00E9, U+20AC) in each encoding, plus a character outside the BMP in UTF-16.
  struct Case {
    const char* name;
    Bytes bytes;
    std::string text;
  };
  // The utf-32le mark starts with FF FE, which is the whole utf-16le mark, so the longer one has
  // to be recognised first or the text would come out with NULs in it. In the pair case, 3D D8 00
  // DE reads as D83D DE00, which is 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A surrogate without
  // its partner becomes U+FFFD, the bytes EF BF BD.
  const std::vector<Case> cases{
      {"no mark", BytesOf({'h', 0xC3, 0xA9}), "h\xC3\xA9"},
      {"utf-8", BytesOf({0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}), "h\xC3\xA9"},
      {"utf-16le", BytesOf({0xFF, 0xFE, 'h', 0, 0xE9, 0, 0xAC, 0x20}), "h\xC3\xA9\xE2\x82\xAC"},
      {"utf-16be", BytesOf({0xFE, 0xFF, 0, 'h', 0, 0xE9, 0x20, 0xAC}), "h\xC3\xA9\xE2\x82\xAC"},
      {"utf-16le pair", BytesOf({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80"},
      {"utf-16le lone surrogate", BytesOf({0xFF, 0xFE, 0x3D, 0xD8}), "\xEF\xBF\xBD"},
      {"utf-32le", BytesOf({0xFF, 0xFE, 0, 0, 'h', 0, 0, 0, 0xAC, 0x20, 0, 0}), "h\xE2\x82\xAC"},
      {"utf-32be", BytesOf({0, 0, 0xFE, 0xFF, 0, 0, 0, 'h'}), "h"},
      {"empty", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = root() / "text.txt";
    File::WriteAllBytes(path, c.bytes);
    EXPECT_EQ(File::ReadAllText(path), c.text);
  }
}

TEST_F(FileTest, WritesExactlyTheGivenTextWithoutAByteOrderMark) {
  const auto path = root() / "record";
  // The first text is longer on purpose: a write that did not shorten the file would leave its
  // tail behind the 12 bytes of the second, six letters of two bytes each.
  File::WriteAllText(path, "old content that is longer");
  File::WriteAllText(path, "Привет");
  EXPECT_EQ(File::ReadAllBytes(path),
            Bytes({0xD0, 0x9F, 0xD1, 0x80, 0xD0, 0xB8, 0xD0, 0xB2, 0xD0, 0xB5, 0xD1, 0x82}));
  // Only record comes from this test. The other names exist from the fixture's setup, so a new
  // entry in the data root has to be added here too.
  EXPECT_EQ(FolderEntries(root()), (std::vector<std::string>{"cache", "data", "data-root.lock",
                                                             "files", "persistent", "record"}))
      << "no temporary file is left";
}

// Takes the place of rename(2) and follows its convention: errno is set before -1 is returned,
// because the test expects that EIO to arrive as io_error.
int FailingRename(const char*, const char*) {
  errno = EIO;
  return -1;
}

TEST_F(FileTest, AFailedReplaceKeepsThePreviousFileAndLeavesNoTemporaryFile) {
  const auto folder = root() / "files";
  const auto path = folder / "MainData";
  File::WriteAllText(path, "previous record");

  // The span borrows these bytes without owning them, so the string has to outlive the call.
  const std::string next = "next record";
  try {
    ReplaceFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(next.data()), next.size()),
        &FailingRename);
    // FAIL returns from the test, so the checks below the try block run only after the expected
    // error was caught.
    FAIL() << "expected FileError";
  } catch (const FileError& error) {
    EXPECT_EQ(error.code(), std::errc::io_error);
  }
  EXPECT_EQ(File::ReadAllText(path), "previous record");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"MainData"});

  // The same for a file that did not exist yet: nothing appears.
  EXPECT_THROW(ReplaceFileAtomically(root() / "files" / "New", {}, &FailingRename), FileError);
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"MainData"});
}

TEST_F(FileTest, MissingFilesAndFolders) {
  const auto missing = root() / "missing";
  EXPECT_FALSE(File::Exists(missing));
  EXPECT_FALSE(File::Exists(root())) << "a folder is not a file";
  try {
    File::ReadAllBytes(missing);
    FAIL() << "expected FileError";
  } catch (const FileError& error) {
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
  }
  EXPECT_NO_THROW(File::Delete(missing));
  // Writing does not make a missing parent folder, whereas CreateDirectory below makes both a and
  // a/b in one call.
  EXPECT_THROW(File::WriteAllText(root() / "no-folder" / "file", "x"), FileError);

  File::CreateDirectory(root() / "a" / "b");
  File::WriteAllText(root() / "a" / "b" / "file", "x");
  EXPECT_TRUE(File::Exists(root() / "a" / "b" / "file"));
  File::Delete(root() / "a" / "b" / "file");
  EXPECT_FALSE(File::Exists(root() / "a" / "b" / "file"));
}

// Turns the outcome of a read into a plain value that a future can carry. A default error_code
// means the read succeeded; an exception other than FileError is not caught here and would come
// out of the future's get().
std::error_code ReadError(const std::filesystem::path& path, const FileReadOptions& options) {
  try {
    File::ReadAllBytes(path, options);
  } catch (const FileError& error) {
    return error.code();
  }
  return {};
}

// lstat examines the entry itself, so a link would report its own mode and not its target's. The
// mask drops the file type bits: a regular file's 0100600 becomes 0600.
unsigned PermissionsOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST_F(FileTest, ReadsTakeOnlyRegularFilesWithinTheirLimit) {
  const auto folder = root() / "files";
  File::WriteAllText(folder / "outside", "not for this folder");
  std::filesystem::create_symlink(folder / "outside", folder / "link");
  std::filesystem::create_directory(folder / "folder");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  File::WriteAllText(folder / "ten", "0123456789");

  const FileReadOptions noLinks{.followLinks = false};
  struct Case {
    const char* name;
    FileReadOptions options;
    std::errc expected;
  };
  // Each name is both the trace label and the entry to read in folder. The file ten holds ten
  // bytes, so a limit of 9 is one too few; the read with a limit of 10 further down shows that the
  // limit is inclusive.
  const std::vector<Case> cases{
      {"link", noLinks, std::errc::too_many_symbolic_link_levels},
      {"folder", {}, std::errc::is_a_directory},
      {"pipe", {}, std::errc::invalid_argument},
      {"ten", FileReadOptions{.maxBytes = 9}, std::errc::file_too_large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A pipe with no writer must not hold the read: it runs apart, with a deadline.
    auto read =
        std::async(std::launch::async, [&] { return ReadError(folder / c.name, c.options); });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(read.get(), std::make_error_code(c.expected));
  }
  EXPECT_EQ(File::ReadAllText(folder / "link"), "not for this folder") << "followed unless asked";
  EXPECT_EQ(File::ReadAllText(folder / "ten", FileReadOptions{.maxBytes = 10}), "0123456789");

  // The link points to a regular file, so the answer Link shows that the entry is judged and not
  // its target.
  EXPECT_EQ(File::KindOf(folder / "link"), FileKind::Link);
  EXPECT_EQ(File::KindOf(folder / "folder"), FileKind::Directory);
  EXPECT_EQ(File::KindOf(folder / "pipe"), FileKind::Other);
  EXPECT_EQ(File::KindOf(folder / "ten"), FileKind::Regular);
  EXPECT_EQ(File::KindOf(folder / "missing"), FileKind::None);
  // Looking below a regular file fails with ENOTDIR where a missing name gives ENOENT; both must
  // count as None.
  EXPECT_EQ(File::KindOf(folder / "ten" / "below a file"), FileKind::None);
}

TEST_F(FileTest, WritesAreOwnerOnlyAndReplaceALinkWithoutWritingThroughIt) {
  const auto folder = root() / "files";
  const auto outside = root() / "outside";
  File::WriteAllText(outside, "someone else's");
  // chmod sets exactly 0644 whatever the umask is, so the later checks can tell a file that was
  // replaced from one left alone.
  ASSERT_EQ(::chmod(outside.c_str(), 0644), 0);
  std::filesystem::create_symlink(outside, folder / "MainData");
  File::WriteAllText(folder / "SettingsData", "old");
  ASSERT_EQ(::chmod((folder / "SettingsData").c_str(), 0644), 0);

  File::WriteAllText(folder / "MainData", "record");
  File::WriteAllText(folder / "SettingsData", "new");

  // The link itself gives way to a regular file, and the 0644 of the old SettingsData is not
  // carried over to its replacement.
  EXPECT_EQ(File::KindOf(folder / "MainData"), FileKind::Regular);
  EXPECT_EQ(PermissionsOf(folder / "MainData"), 0600u);
  EXPECT_EQ(PermissionsOf(folder / "SettingsData"), 0600u);
  EXPECT_EQ(File::ReadAllText(outside), "someone else's");
  EXPECT_EQ(PermissionsOf(outside), 0644u);
}

TEST_F(FileTest, MoveRenamesWithoutReplacing) {
  const auto folder = root() / "files";
  File::WriteAllText(folder / "big", "kept aside");
  File::WriteAllText(folder / "taken", "stays");
  try {
    // A plain rename(2) would silently overwrite taken. The refusal must also leave the source in
    // place, which the second move relies on.
    File::Move(folder / "big", folder / "taken");
    FAIL() << "expected FileError";
  } catch (const FileError& error) {
    EXPECT_EQ(error.code(), std::errc::file_exists);
  }
  File::Move(folder / "big", folder / "big.unreadable");
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"big.unreadable", "taken"}));
  EXPECT_EQ(File::ReadAllText(folder / "big.unreadable"), "kept aside");
  EXPECT_EQ(File::ReadAllText(folder / "taken"), "stays");
}

TEST_F(FileTest, TemporaryFilesLeftByCrashesGoWhenTheDataRootIsNextUsedAndNothingElseDoes) {
  const auto files = root() / "files";
  const auto pictures = root() / "persistent" / "Coloring";
  File::CreateDirectory(pictures);
  // What a replacement killed before its rename leaves, at the top and in a sub-folder.
  File::CreateDirectory(root() / "backup");
  for (const auto& stale :
       {files / ".MainData.tmp-a1B2c3", pictures / ".cat.png.tmp-XyZ789",
        root() / ".device-id.tmp-000000", root() / "backup" / ".device-id.tmp-a00000"}) {
    File::WriteAllText(stale, "half a save");
  }
  // Names a replacement never makes, and entries it never makes, stay.
  const std::vector<std::string> kept{
      ".MainData.tmp-a1B2c",  ".MainData.tmp-a1B2c3d", "MainData.tmp-a1B2c3", "..tmp-a1B2c3",
      ".MainData.tmp-a1B2-3", ".link.tmp-a1B2c3",      ".folder.tmp-a1B2c3",  "MainData"};
  // The names miss the pattern in turn by five characters after the hyphen, by seven, by no
  // leading dot, by an empty file name and by a hyphen among the six. The link and the folder have
  // fitting names but are not regular files, and MainData is an ordinary record.
  for (const std::string& name : kept) {
    if (name == ".link.tmp-a1B2c3") {
      // Nothing creates outside in this test, so the link dangles; it must survive the cleanup all
      // the same.
      std::filesystem::create_symlink(root() / "outside", files / name);
    } else if (name == ".folder.tmp-a1B2c3") {
      std::filesystem::create_directory(files / name);
    } else {
      File::WriteAllText(files / name, "not a temporary file");
    }
  }
  // FolderEntries returns sorted names, so the expected list needs the same order. Equality also
  // proves that the stale file in this folder is gone.
  std::vector<std::string> keptSorted = kept;
  std::sort(keptSorted.begin(), keptSorted.end());

  Restart();  // the next start
  EXPECT_EQ(FolderEntries(files), keptSorted);
  EXPECT_TRUE(FolderEntries(pictures).empty());
  EXPECT_FALSE(std::filesystem::exists(root() / ".device-id.tmp-000000"));
  EXPECT_TRUE(FolderEntries(root() / "backup").empty()) << "the identifier's copy is written there";

  EXPECT_TRUE(IsReplacementTemporaryName(".MainData.tmp-a1B2c3"));
  // Here a single dot would have to be both the leading one and the start of .tmp-, which leaves
  // no file name between them.
  EXPECT_FALSE(IsReplacementTemporaryName(".tmp-a1B2c3"));
}

TEST_F(FileTest, AsyncFormsCompleteOnTheMainThreadAtTheNextDrain) {
  const auto path = root() / "async.bin";
  Task<void> write = File::WriteAllBytesAsync(path, Bytes{1, 2, 3});
  EXPECT_FALSE(write.IsCompleted()) << "the completion is posted, even inline";
  MainThreadContext::Current().Drain();
  ASSERT_TRUE(write.IsCompletedSuccessfully());

  // One drain delivers both completions. The missing file does not throw from the call that starts
  // the read: the error stays in the task until Result() rethrows it.
  Task<Bytes> read = File::ReadAllBytesAsync(path);
  Task<std::string> missing = File::ReadAllTextAsync(root() / "missing");
  MainThreadContext::Current().Drain();
  EXPECT_EQ(read.Result(), (Bytes{1, 2, 3}));
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_THROW(missing.Result(), FileError);
}

}  // namespace
}  // namespace engine
