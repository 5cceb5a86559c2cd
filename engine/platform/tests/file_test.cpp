#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/atomic_replace.h"
#include "engine/platform/file.h"
#include "engine/runtime/main_thread_context.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::FolderEntries;
using testing_support::PlatformTest;

class FileTest : public PlatformTest {};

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
  File::WriteAllText(path, "old content that is longer");
  File::WriteAllText(path, "Привет");
  EXPECT_EQ(File::ReadAllBytes(path),
            Bytes({0xD0, 0x9F, 0xD1, 0x80, 0xD0, 0xB8, 0xD0, 0xB2, 0xD0, 0xB5, 0xD1, 0x82}));
  EXPECT_EQ(FolderEntries(root()),
            (std::vector<std::string>{"cache", "data", "files", "persistent", "record"}))
      << "no temporary file is left";
}

int FailingRename(const char*, const char*) {
  errno = EIO;
  return -1;
}

TEST_F(FileTest, AFailedReplaceKeepsThePreviousFileAndLeavesNoTemporaryFile) {
  const auto folder = root() / "files";
  const auto path = folder / "MainData";
  File::WriteAllText(path, "previous record");

  const std::string next = "next record";
  try {
    ReplaceFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(next.data()), next.size()),
        &FailingRename);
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
  EXPECT_THROW(File::WriteAllText(root() / "no-folder" / "file", "x"), FileError);

  File::CreateDirectory(root() / "a" / "b");
  File::WriteAllText(root() / "a" / "b" / "file", "x");
  EXPECT_TRUE(File::Exists(root() / "a" / "b" / "file"));
  File::Delete(root() / "a" / "b" / "file");
  EXPECT_FALSE(File::Exists(root() / "a" / "b" / "file"));
}

TEST_F(FileTest, AsyncFormsCompleteOnTheMainThreadAtTheNextDrain) {
  const auto path = root() / "async.bin";
  Task<void> write = File::WriteAllBytesAsync(path, Bytes{1, 2, 3});
  EXPECT_FALSE(write.IsCompleted()) << "the completion is posted, even inline";
  MainThreadContext::Current().Drain();
  ASSERT_TRUE(write.IsCompletedSuccessfully());

  Task<Bytes> read = File::ReadAllBytesAsync(path);
  Task<std::string> missing = File::ReadAllTextAsync(root() / "missing");
  MainThreadContext::Current().Drain();
  EXPECT_EQ(read.Result(), (Bytes{1, 2, 3}));
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_THROW(missing.Result(), FileError);
}

}  // namespace
}  // namespace engine
