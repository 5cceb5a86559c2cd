/*
 * Reads a skeleton file's text into a SkeletalDataDesc, or logs why not and returns nothing. Parse
 * checks the size, lets nlohmann build the document, then hands it to Read, which works down
 * through ReadAnimation and ReadEvent. The small helpers check one value each and carry the key
 * path along, so whichever check fails can name the exact spot. A failed check throws a Refusal
 * that only Parse catches, so no half-read description gets out.
 */
#include "engine/skeletal/skeletal_json.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A refusal naming the key path ("animations[2].events[0].time").
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Never returns, so callers go on below a failed check as if the value were good.
[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw Refusal(path + ": " + why);
}

// Call this before Member on the same value: find on something that is not an object reports the
// key as absent, so a list in an object's place would pass as one with every key left out.
void OnlyKeys(const Json& object, const std::string& path,
              std::initializer_list<const char*> keys) {
  if (!object.is_object()) Refuse(path.empty() ? "the file" : path, "is not an object");
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* allowed : keys) known = known || key == allowed;
    if (!known) Refuse(path.empty() ? key : path + "." + key, "is not a known key");
  }
}

const Json* Member(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// At the root the path is empty and the key stands alone, as in "skins"; deeper down it gives
// "animations[2].name".
std::string Join(const std::string& path, const char* key) {
  return path.empty() ? key : path + "." + key;
}

// The fallback serves only an absent key. A key that is present with null is refused as not a
// number.
float Number(const Json& object, const std::string& path, const char* key, bool required,
             float fallback = 0.0f) {
  const Json* value = Member(object, key);
  if (value == nullptr) {
    if (required) Refuse(Join(path, key), "is missing");
    return fallback;
  }
  if (!value->is_number()) Refuse(Join(path, key), "is not a number");
  const double number = value->get<double>();
  // The check runs on the double, before narrowing, so the float that comes out is finite and at
  // most 1e9 in size.
  if (!std::isfinite(number) || std::abs(number) > 1e9) Refuse(Join(path, key), "is out of range");
  return static_cast<float>(number);
}

// The limit counts bytes of UTF-8, not characters, so accented text reaches it sooner.
std::string Name(const Json& value, const std::string& path) {
  if (!value.is_string()) Refuse(path, "is not a string");
  std::string text = value.get<std::string>();
  if (text.size() > SkeletalJson::kMaxNameBytes) Refuse(path, "is longer than the limit");
  return text;
}

// Required means present: an empty string passes.
std::string Text(const Json& object, const std::string& path, const char* key, bool required) {
  const Json* value = Member(object, key);
  if (value == nullptr) {
    if (required) Refuse(Join(path, key), "is missing");
    return {};
  }
  return Name(*value, Join(path, key));
}

// An absent list gives nullptr and an empty one a valid pointer; callers add nothing in both
// cases. The limit is checked here, before any entry is read.
const Json* List(const Json& object, const std::string& path, const char* key, std::size_t limit) {
  const Json* value = Member(object, key);
  if (value == nullptr) return nullptr;
  if (!value->is_array()) Refuse(Join(path, key), "is not a list");
  if (value->size() > limit) {
    Refuse(Join(path, key), "has more than " + std::to_string(limit) + " entries");
  }
  return value;
}

SkeletalEventData ReadEvent(const Json& json, const std::string& path, float duration) {
  OnlyKeys(json, path, {"name", "time", "int", "float", "string"});
  SkeletalEventData event;
  event.name = Text(json, path, "name", true);
  event.time = Number(json, path, "time", true);
  // Both ends are allowed, so with a duration of 1.5 an event at 0 or at 1.5 passes and one at 1.6
  // is refused.
  if (event.time < 0.0f || event.time > duration) {
    Refuse(Join(path, "time"), "lies outside the animation");
  }
  const float whole = Number(json, path, "int", false);
  if (whole != std::floor(whole) || std::abs(whole) > 2e9f)
    Refuse(Join(path, "int"), "is not a 32-bit integer");
  event.intValue = static_cast<int>(whole);
  event.floatValue = Number(json, path, "float", false);
  event.stringValue = Text(json, path, "string", false);
  return event;
}

SkeletalAnimationData ReadAnimation(const Json& json, const std::string& path) {
  OnlyKeys(json, path, {"name", "duration", "events"});
  SkeletalAnimationData animation;
  animation.name = Text(json, path, "name", true);
  animation.duration = Number(json, path, "duration", true);
  // The duration has to be read and checked before the events, since each event's time is tested
  // against it. A duration of 0 is accepted and leaves room only for events at time 0.
  if (animation.duration < 0.0f) Refuse(Join(path, "duration"), "is negative");
  if (const Json* events = List(json, path, "events", SkeletalJson::kMaxEventsPerAnimation)) {
    for (std::size_t i = 0; i < events->size(); ++i) {
      animation.events.push_back(ReadEvent(
          (*events)[i], Join(path, "events") + "[" + std::to_string(i) + "]", animation.duration));
    }
  }
  return animation;
}

// The first failed check ends the read, so the log names one problem per file even when there are
// several.
SkeletalDataDesc Read(const Json& json) {
  OnlyKeys(json, "", {"bounds", "skins", "atlasMaterials", "defaultMix", "animations"});
  SkeletalDataDesc desc;
  if (const Json* bounds = Member(json, "bounds")) {
    OnlyKeys(*bounds, "bounds", {"x", "y", "width", "height"});
    desc.bounds =
        Rect(Number(*bounds, "bounds", "x", false), Number(*bounds, "bounds", "y", false),
             Number(*bounds, "bounds", "width", false), Number(*bounds, "bounds", "height", false));
    // Zero width or height is accepted, as when "bounds" leaves them out.
    if (desc.bounds.width < 0.0f || desc.bounds.height < 0.0f)
      Refuse("bounds", "has a negative size");
  }
  if (const Json* skins = List(json, "", "skins", SkeletalJson::kMaxSkins)) {
    for (std::size_t i = 0; i < skins->size(); ++i)
      desc.skins.push_back(Name((*skins)[i], "skins[" + std::to_string(i) + "]"));
  }
  if (const Json* materials = List(json, "", "atlasMaterials", SkeletalJson::kMaxMaterials)) {
    for (std::size_t i = 0; i < materials->size(); ++i) {
      desc.atlasMaterials.push_back(
          Name((*materials)[i], "atlasMaterials[" + std::to_string(i) + "]"));
    }
  }
  desc.defaultMix = Number(json, "", "defaultMix", false);
  if (desc.defaultMix < 0.0f) Refuse("defaultMix", "is negative");
  std::set<std::string> names;
  if (const Json* animations = List(json, "", "animations", SkeletalJson::kMaxAnimations)) {
    for (std::size_t i = 0; i < animations->size(); ++i) {
      const std::string path = "animations[" + std::to_string(i) + "]";
      SkeletalAnimationData animation = ReadAnimation((*animations)[i], path);
      // The name is copied into the set before the move below empties the animation. Names are
      // compared exactly, so "Idle" and "idle" are two animations.
      if (!names.insert(animation.name).second)
        Refuse(path + ".name", "repeats an earlier animation");
      desc.animations.push_back(std::move(animation));
    }
  }
  return desc;
}

}  // namespace

std::optional<SkeletalDataDesc> SkeletalJson::Parse(std::string_view text,
                                                    std::string_view fileName) {
  const std::string file(fileName);
  // Checked before parsing, so an oversized text costs no parse; exactly kMaxBytes still passes.
  if (text.size() > kMaxBytes) {
    Log::Error("Skeleton file " + file + " is larger than " + std::to_string(kMaxBytes) +
               " bytes; it is not loaded");
    return std::nullopt;
  }
  Json json;
  try {
    // The whole text must be one JSON value; anything but whitespace after it is a parse error.
    json = Json::parse(text);
  } catch (const Json::parse_error& error) {
    // parse_error derives from Json::exception, so its handler has to come first for the byte
    // position to be logged.
    Log::Error("Skeleton file " + file + " is not JSON (at byte " + std::to_string(error.byte) +
               ")");
    return std::nullopt;
  } catch (const Json::exception&) {  // a number too large for a double, say
    Log::Error("Skeleton file " + file +
               " is not JSON this reader takes (a value is out of range)");
    return std::nullopt;
  }
  try {
    return Read(json);
  } catch (const Refusal& refusal) {
    // The message already starts with the key path, for example "animations[2].events[0].time: is
    // missing".
    Log::Error("Skeleton file " + file + ": " + refusal.what());
  } catch (const Json::exception& error) {
    Log::Error("Skeleton file " + file + ": " + error.what());
  }
  // Both handlers above end up here after logging.
  return std::nullopt;
}

}  // namespace engine
