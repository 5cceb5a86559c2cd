#pragma once

// The records the minigames keep as custom data, as their keys store them: the rocket flight's
// progress, the two puzzles' board sizes and the math coloring's number ranges. The records are
// the minigames' own; these mirror their stored fields in order, for the fuzz target.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Controllers::custom_data_fuzz {

struct CosmosFlyData {
  static constexpr std::string_view kTypeName = "Fuzz.CosmosFlyData";
  static void Describe(engine::TypeBuilder<CosmosFlyData>& b) {
    b.name(std::string(kTypeName))
        .field("prevProgress", &CosmosFlyData::prevProgress)
        .field("progress", &CosmosFlyData::progress)
        .field("prevTotalProgress", &CosmosFlyData::prevTotalProgress)
        .field("totalProgress", &CosmosFlyData::totalProgress);
  }
  std::int32_t prevProgress = 0;
  std::int32_t progress = 0;
  std::int32_t prevTotalProgress = 0;
  std::int32_t totalProgress = 0;
};

struct BoardSize {
  static constexpr std::string_view kTypeName = "Fuzz.BoardSize";
  static void Describe(engine::TypeBuilder<BoardSize>& b) {
    b.name(std::string(kTypeName))
        .field("width", &BoardSize::width)
        .field("height", &BoardSize::height);
  }
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct NumberRange {
  static constexpr std::string_view kTypeName = "Fuzz.NumberRange";
  static void Describe(engine::TypeBuilder<NumberRange>& b) {
    b.name(std::string(kTypeName)).field("min", &NumberRange::min).field("max", &NumberRange::max);
  }
  std::int32_t min = 0;
  std::int32_t max = 0;
};

struct MathColoringSettings {
  static constexpr std::string_view kTypeName = "Fuzz.MathColoringSettings";
  static void Describe(engine::TypeBuilder<MathColoringSettings>& b) {
    b.name(std::string(kTypeName))
        .field("add", &MathColoringSettings::add)
        .field("sub", &MathColoringSettings::sub);
  }
  NumberRange add;
  NumberRange sub;
};

}  // namespace TuffinWickley::Controllers::custom_data_fuzz
