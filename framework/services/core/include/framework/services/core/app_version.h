#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// The version record written by the build process.
namespace AutoBuilder {

struct AppVersion {
  static constexpr std::string_view kTypeName = "AutoBuilder.AppVersion";
  static void Describe(engine::TypeBuilder<AppVersion>& b);

  std::int32_t baseBuildNumber = 0;  // kept for the build process; the game does not read it
  std::int32_t major = 1;
  std::int32_t minor = 0;

  // "major.minor".
  std::string GetVersionName() const;
};

}  // namespace AutoBuilder
