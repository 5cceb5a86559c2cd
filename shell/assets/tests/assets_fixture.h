#pragma once

// A project context with its assets controller, and a few configuration assets to load: spoken
// lines (AudioConfig assets without a clip) named after their files.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/log/log.h"
#include "shell/assets/assets_controller.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Shell::testing {

class AssetsFixture : public ShellTestEngine {
 protected:
  // "sounds/<name>" for each of `kSounds`.
  static constexpr const char* kSounds[] = {"hello_en", "hello_ru", "bye_en", "bye_ru", "wave"};

  static std::string Sound(std::string_view name) { return "sounds/" + std::string(name); }

  // Adds a configuration asset with its catalog entry at `address`.
  void Config(const std::string& address, std::string_view type, std::string_view fields = "{}") {
    content.Entry(address, address + ".asset.json", "Config",
                  std::string(R"({"type": ")").append(type) + R"(", "fields": )" +
                      std::string(fields) + "}");
  }

  // Opens the content (with English, Russian and Spanish) and starts the project context.
  Controllers::Assets::AssetsController& Start() {
    project.WriteTo(content);
    for (const char* sound : kSounds) Config(Sound(sound), "Zarn.Audio.AudioConfig");
    content
        .File("localization/languages.json",
              R"({"languages": [{"name": "English", "code": "en"}, {"name": "Русский", "code": "ru"},)"
              R"( {"name": "Español", "code": "ES"}]})")
        .File("localization/terms.csv", "Key,en,ru,ES\n");
    EXPECT_TRUE(content.Open());
    return engine::Injection::ProjectContainer().Resolve<Controllers::Assets::AssetsController>();
  }

  // Info lines that contain `text`.
  std::size_t Logged(std::string_view text) const {
    std::size_t count = 0;
    for (const engine::LogRecord& record : const_cast<AssetsFixture*>(this)->logs().Records()) {
      if (record.level == engine::LogLevel::Info && record.message.find(text) != std::string::npos) {
        ++count;
      }
    }
    return count;
  }

  ProjectContent project;
  engine::testing::ContentFolder content;
};

}  // namespace TuffinWickley::Shell::testing
