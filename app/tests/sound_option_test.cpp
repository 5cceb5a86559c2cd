// The executable's sound: silent and deviceless by default, and with --sound played on the
// device (here SDL's "disk" driver, which writes what would be heard to a file) in real time.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

class SoundOptionTest : public ::testing::Test {
 protected:
  SoundOptionTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tuffin-sound-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  ~SoundOptionTest() override { std::filesystem::remove_all(folder_); }

  // Runs the game with the disk driver and `arguments`; returns the exit status, -1 when it did
  // not exit normally.
  int Run(const std::string& arguments) {
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + heard().string() +
                                "' '" TUFFIN_EXECUTABLE "' --data-root '" +
                                (folder_ / "data").string() + "' " + arguments + " >/dev/null 2>'" +
                                (folder_ / "log.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path heard() const { return folder_ / "heard.raw"; }
  std::string log() const {
    std::ifstream in(folder_ / "log.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path folder_;
};

TEST_F(SoundOptionTest, AHeadlessRunOpensNoDevice) {
  EXPECT_EQ(Run("--frames 30"), 0) << log();
  EXPECT_FALSE(std::filesystem::exists(heard()));
  EXPECT_EQ(log().find("Sound"), std::string::npos) << log();
}

TEST_F(SoundOptionTest, WithSoundTheRunIsHeardForAsLongAsItsFramesLast) {
  EXPECT_EQ(Run("--frames 30 --sound"), 0) << log();
  EXPECT_NE(log().find("[Info] Sound plays through the disk driver at 48000 Hz"), std::string::npos)
      << log();
  // Half a second of 48 kHz stereo float, at the least: the frames waited for the device.
  ASSERT_TRUE(std::filesystem::exists(heard()));
  EXPECT_GE(std::filesystem::file_size(heard()), 30u * 800u * 2u * sizeof(float));
}

}  // namespace
