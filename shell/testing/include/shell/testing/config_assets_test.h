#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/testing/content_folder.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Shell::testing {

// The shell's fixture over a content folder of configuration assets: a test writes them with
// Config and loads them by address with Load, which opens the folder on first use.
class ConfigAssetsTest : public ShellTestEngine {
 protected:
  // A configuration asset of that type at that address, named after the last part of it.
  void Config(const std::string& address, std::string_view type, std::string_view fields) {
    content.Entry(
        address, address + ".asset.json", "Config",
        std::string(R"({"type": ")").append(type) + R"(", "fields": )" + std::string(fields) + "}");
  }

  template <class T>
  T& Load(const std::string& address) {
    if (!_opened) {
      EXPECT_TRUE(content.Open());
      _opened = true;
    }
    auto load = engine::Assets::LoadAssetAsync<T>(address);
    EXPECT_TRUE(StepUntil([&] { return load.IsDone(); }));
    EXPECT_TRUE(load.Result()) << address << ": " << load.error();
    return *load.Result();
  }

  engine::testing::ContentFolder content;

 private:
  bool _opened = false;
};

}  // namespace TuffinWickley::Shell::testing
