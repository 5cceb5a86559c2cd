/*
 * Turns JSON text into animation clips and animator graphs. Text is checked and parsed first, then
 * walked with ObjectReader, which ties each object to its place so that problems surface as an
 * AnimationError naming the file. ClipFrom serves both clip files and clips written inline in a
 * state, while GraphReader builds the graph and asks a ClipSource for clips that are named by
 * reference. Names such as a transition's target are only copied while reading, so the finished
 * graph goes through ValidateAnimatorGraph before it is handed out.
 */
#include "engine/animation/animator_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_error.h"
#include "engine/animation/state_behaviour.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/platform/file.h"
#include "engine/platform/file_error.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Reads one JSON object, knowing where it is ("layers[0].states[2]") so that every error can
// say which file and which key, and refusing keys it was not told about.
class ObjectReader {
 public:
  // The JSON value and the file name are only referred to, so both must outlive the reader; the
  // place text is its own copy.
  ObjectReader(const Json& value, std::string_view file, std::string place)
      : _value(value), _file(file), _place(std::move(place)) {
    if (!_value.is_object()) Fail("expected an object");
  }

  [[noreturn]] void Fail(const std::string& problem) const { FailAt(_place, problem); }
  [[noreturn]] void FailAt(const std::string& place, const std::string& problem) const {
    // For file "hero.controller.json" and place "layers[0]" the text reads "hero.controller.json:
    // layers[0]: missing 'name'". The root object has an empty place, which is left out.
    std::string message(_file);
    message += ": ";
    if (!place.empty()) message += place + ": ";
    throw AnimationError(message + problem);
  }

  // Without this check a misspelt optional key would go unnoticed, because the getters would just
  // return their fallback.
  void Only(std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, item] : _value.items()) {
      static_cast<void>(item);
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail("unknown key '" + key + "'");
    }
  }

  bool Has(const char* key) const { return _value.contains(key); }
  const Json& At(const char* key) const { return _value.at(key); }
  // Inside "layers[0]" the key "states" gives "layers[0].states", and at the root just "states";
  // Each then appends the index.
  std::string Place(const char* key) const { return _place.empty() ? key : _place + "." + key; }
  std::string_view file() const { return _file; }

  // The fallback stands in for an absent key only. An empty text that is present comes back empty,
  // and a null counts as present and fails the type check.
  std::string String(const char* key, std::string fallback = {}) const {
    if (!Has(key)) return fallback;
    if (!At(key).is_string()) Fail("'" + std::string(key) + "' must be a text");
    return At(key).get<std::string>();
  }
  // Emptiness is tested after String has checked the type, so a missing, a wrongly typed and an
  // empty value each get their own message.
  std::string RequiredString(const char* key) const {
    if (!Has(key)) Fail("missing '" + std::string(key) + "'");
    std::string text = String(key);
    if (text.empty()) Fail("'" + std::string(key) + "' must not be empty");
    return text;
  }
  float Number(const char* key, float fallback) const {
    if (!Has(key)) return fallback;
    if (!At(key).is_number()) Fail("'" + std::string(key) + "' must be a number");
    const double number = At(key).get<double>();
    // The range is tested while the number is still a double: 1e39 is finite there but beyond the
    // largest float (about 3.4e38), so it must be refused before the cast.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
      Fail("'" + std::string(key) + "' is out of range");
    }
    return static_cast<float>(number);
  }
  float RequiredNumber(const char* key) const {
    if (!Has(key)) Fail("missing '" + std::string(key) + "'");
    return Number(key, 0.0f);
  }
  // Has no fallback, so callers check Has first; on an absent key At would throw the JSON
  // library's own exception instead of an AnimationError. A number written as 3.0 is parsed as
  // floating point and is refused here.
  int Integer(const char* key) const {
    if (!At(key).is_number_integer()) Fail("'" + std::string(key) + "' must be a whole number");
    const auto number = At(key).get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
      Fail("'" + std::string(key) + "' is out of range");
    }
    return static_cast<int>(number);
  }
  bool Flag(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!At(key).is_boolean()) Fail("'" + std::string(key) + "' must be true or false");
    return At(key).get<bool>();
  }
  // The array under `key` (an empty one when absent), each element with its place.
  template <class Visit>
  void Each(const char* key, Visit visit) const {
    // An absent key and an empty array look the same to the caller: visit is not called. Callers
    // that insist on the key, as for "layers" and "keys", test Has themselves.
    if (!Has(key)) return;
    const Json& array = At(key);
    if (!array.is_array()) Fail("'" + std::string(key) + "' must be an array");
    for (std::size_t i = 0; i < array.size(); ++i) {
      visit(array[i], Place(key) + "[" + std::to_string(i) + "]");
    }
  }

 private:
  const Json& _value;
  std::string_view _file;
  std::string _place;
};

// Both kinds of failure, from the content check and from the JSON parser, are turned into
// AnimationError, so callers need to handle only one type for bad text.
Json Parse(std::string_view text, std::string_view file) {
  try {
    CheckContentText(text, std::string(file));
  } catch (const ContentError& error) {
    throw AnimationError(error.what());
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {
    throw AnimationError(std::string(file) + ": not valid JSON: " + error.what());
  }
}

// Matches the text exactly, case included: "linear" is found where "Linear" fails. The fallback is
// for an absent key only, never for an unknown name.
template <class Enum>
Enum EnumValue(const ObjectReader& reader, const char* key,
               std::initializer_list<std::pair<std::string_view, Enum>> names, Enum fallback) {
  if (!reader.Has(key)) return fallback;
  const std::string text = reader.String(key);
  for (const auto& [name, value] : names) {
    if (text == name) return value;
  }
  reader.Fail("'" + text + "' is not a valid " + key);
}

// With suffix ".anim.json", "units/run.anim.json" gives "run", while "run.json" keeps its whole
// name. The size test is strict, so a file named just ".anim.json" keeps its name rather than
// ending up with an empty one.
std::string StemOf(std::string_view file, std::string_view suffix) {
  std::string_view name = file;
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
    name = name.substr(0, name.size() - suffix.size());
  }
  return std::string(name);
}

// ---- clips ----

std::shared_ptr<const AnimationClip> ClipFrom(const Json& value, std::string_view file,
                                              std::string place, std::string defaultName) {
  ObjectReader reader(value, file, std::move(place));
  reader.Only({"name", "length", "loop", "events", "curves"});
  AnimationClip clip;
  // The default name is the file's stem for a clip file and the state's name for an inline clip.
  clip.name = reader.String("name", std::move(defaultName));
  clip.length = reader.RequiredNumber("length");
  if (clip.length < 0.0f) reader.Fail("'length' must be 0 or more");
  clip.loop = reader.Flag("loop", false);

  reader.Each("events", [&](const Json& item, const std::string& itemPlace) {
    ObjectReader event(item, file, itemPlace);
    event.Only({"time", "function", "string", "int", "float"});
    ClipEvent added;
    added.time = event.RequiredNumber("time");
    added.function = event.RequiredString("function");
    // Counting the keys first means that at most one of the three assignments below runs. An event
    // with none of them keeps the argument ClipEvent starts with.
    const int arguments =
        int(event.Has("string")) + int(event.Has("int")) + int(event.Has("float"));
    if (arguments > 1) event.Fail("an event takes one of 'string', 'int' and 'float'");
    if (event.Has("string")) added.argument = event.String("string");
    if (event.Has("int")) added.argument = event.Integer("int");
    if (event.Has("float")) added.argument = event.Number("float", 0.0f);
    clip.events.push_back(std::move(added));
  });

  reader.Each("curves", [&](const Json& item, const std::string& itemPlace) {
    ObjectReader curve(item, file, itemPlace);
    curve.Only({"path", "property", "interpolation", "keys"});
    PropertyCurve added;
    added.path = curve.String("path");
    added.property = curve.RequiredString("property");
    added.interpolation = EnumValue(curve, "interpolation",
                                    {{"step", KeyInterpolation::Step},
                                     {"linear", KeyInterpolation::Linear},
                                     {"hermite", KeyInterpolation::Hermite}},
                                    KeyInterpolation::Linear);
    // Each would pass over a missing "keys" in silence, so it is refused here; an empty array is
    // still accepted.
    if (!curve.Has("keys")) curve.Fail("missing 'keys'");
    curve.Each("keys", [&](const Json& key, const std::string& keyPlace) {
      // The shape is settled before any number is read. Only 2 or 4 elements get through, which
      // also keeps the loop below inside the four-element buffer.
      const bool shaped =
          key.is_array() && (key.size() == 2 || key.size() == 4) &&
          std::all_of(key.begin(), key.end(), [](const Json& n) { return n.is_number(); });
      if (!shaped)
        curve.FailAt(keyPlace, "a key is [time, value] or [time, value, inTangent, outTangent]");
      // The zeros serve as tangents for the short form: [0.5, 2] becomes a keyframe with time 0.5,
      // value 2 and both tangents 0.
      float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (std::size_t n = 0; n < key.size(); ++n) {
        const double number = key[n].get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
          curve.FailAt(keyPlace, "a key holds a number out of range");
        }
        numbers[n] = static_cast<float>(number);
      }
      added.keys.push_back(Keyframe{numbers[0], numbers[1], numbers[2], numbers[3]});
    });
    // Keys may be written in any order. The stable sort keeps file order among equal times, so
    // times 1, 0, 1 become the second, first and third key. The finite check above matters here
    // too, as a NaN time would break the ordering the sort relies on.
    std::stable_sort(added.keys.begin(), added.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    clip.curves.push_back(std::move(added));
  });
  // Events that share a time likewise stay in the order the file lists them.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  return std::make_shared<const AnimationClip>(std::move(clip));
}

// ---- controllers ----

class GraphReader {
 public:
  // Holds a view and two references, no copies, so the file name, the registry and the clip source
  // must last until Read returns.
  GraphReader(std::string_view file, const TypeRegistry& registry, const ClipSource& clips)
      : _file(file), _registry(registry), _clips(clips) {}

  AnimatorGraph Read(const Json& root) {
    ObjectReader reader(root, _file, "");
    reader.Only({"name", "parameters", "layers"});
    AnimatorGraph graph;
    // Without a "name", a controller in "hero.controller.json" is called "hero".
    graph.name = reader.String("name", StemOf(_file, ".controller.json"));
    reader.Each("parameters", [&](const Json& item, const std::string& place) {
      graph.parameters.push_back(ReadParameter(ObjectReader(item, _file, place)));
    });
    // Unlike "parameters", which may be left out, the "layers" key has to be there; an empty array
    // gets past this check.
    if (!reader.Has("layers")) reader.Fail("missing 'layers'");
    reader.Each("layers", [&](const Json& item, const std::string& place) {
      graph.layers.push_back(ReadLayer(ObjectReader(item, _file, place)));
    });
    return graph;
  }

 private:
  AnimatorParameter ReadParameter(const ObjectReader& reader) {
    reader.Only({"name", "type", "default"});
    AnimatorParameter parameter;
    parameter.name = reader.RequiredString("name");
    // Because the key must exist, the Bool fallback passed to EnumValue below is never used.
    if (!reader.Has("type")) reader.Fail("missing 'type'");
    parameter.type = EnumValue(reader, "type",
                               {{"Bool", AnimatorParameterType::Bool},
                                {"Int", AnimatorParameterType::Int},
                                {"Float", AnimatorParameterType::Float},
                                {"Trigger", AnimatorParameterType::Trigger}},
                               AnimatorParameterType::Bool);
    if (reader.Has("default")) {
      // The type has to be known by now, since it decides what "default" may hold: 1 is accepted
      // for an Int or a Float but refused for a Bool or a Trigger. The default members of the
      // other types are left untouched.
      switch (parameter.type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
          parameter.defaultBool = reader.Flag("default", false);
          break;
        case AnimatorParameterType::Int:
          parameter.defaultInt = reader.Integer("default");
          break;
        case AnimatorParameterType::Float:
          parameter.defaultFloat = reader.Number("default", 0.0f);
          break;
      }
    }
    return parameter;
  }

  AnimatorLayer ReadLayer(const ObjectReader& reader) {
    reader.Only({"name", "weight", "defaultState", "states", "subMachines", "anyStateTransitions"});
    AnimatorLayer layer;
    layer.name = reader.RequiredString("name");
    layer.weight = reader.Number("weight", 1.0f);
    // Kept as text, and empty when absent; nothing here looks the state up among the layer's
    // states.
    layer.defaultState = reader.String("defaultState");
    ReadStates(reader, layer.states, layer.subMachines);
    reader.Each("anyStateTransitions", [&](const Json& item, const std::string& place) {
      layer.anyStateTransitions.push_back(ReadTransition(ObjectReader(item, _file, place)));
    });
    return layer;
  }

  // Fills the lists it is given, so a layer and a nested machine share the same code. It calls
  // itself for each sub-machine, going as deep as the file nests them, and the place grows along,
  // as in "layers[0].subMachines[1].states[0]".
  void ReadStates(const ObjectReader& reader, std::vector<AnimatorState>& states,
                  std::vector<AnimatorSubMachine>& subMachines) {
    reader.Each("states", [&](const Json& item, const std::string& place) {
      states.push_back(ReadState(ObjectReader(item, _file, place)));
    });
    reader.Each("subMachines", [&](const Json& item, const std::string& place) {
      ObjectReader sub(item, _file, place);
      sub.Only({"name", "states", "subMachines"});
      AnimatorSubMachine machine;
      machine.name = sub.RequiredString("name");
      ReadStates(sub, machine.states, machine.subMachines);
      subMachines.push_back(std::move(machine));
    });
  }

  AnimatorState ReadState(const ObjectReader& reader) {
    reader.Only({"name", "clip", "length", "speed", "speedParam", "cycleOffset", "cycleOffsetParam",
                 "loop", "tag", "behaviours", "transitions"});
    AnimatorState state;
    // Read before the clip, because an inline clip without a name of its own takes the state's.
    state.name = reader.RequiredString("name");
    if (reader.Has("clip")) {
      const Json& clip = reader.At("clip");
      // A text is a reference for the clip source to resolve; anything else is read as an inline
      // clip, where ObjectReader refuses whatever is not an object.
      if (clip.is_string()) {
        const std::string reference = clip.get<std::string>();
        try {
          // With no clip source set, the result is null and the reference is reported as not found
          // below.
          state.clip = _clips ? _clips(reference) : nullptr;
        } catch (const AnimationError&) {
          // Errors from reading a clip file already name that file and the place in it, so they
          // pass unchanged. Other exceptions know nothing of the controller, so the handler below
          // adds the state's place and the reference.
          throw;
        } catch (const std::exception& error) {
          reader.Fail("clip '" + reference + "': " + error.what());
        }
        if (state.clip == nullptr) reader.Fail("clip '" + reference + "' not found");
      } else {
        state.clip = ClipFrom(clip, _file, reader.Place("clip"), state.name);
      }
    }
    // Assigned only when the key is given, as with "loop" below, so an absent key leaves the
    // member as AnimatorState initialises it. The fallback argument is therefore never used.
    if (reader.Has("length")) state.length = reader.Number("length", 1.0f);
    state.speed = reader.Number("speed", 1.0f);
    state.speedParam = reader.String("speedParam");
    state.cycleOffset = reader.Number("cycleOffset", 0.0f);
    state.cycleOffsetParam = reader.String("cycleOffsetParam");
    if (reader.Has("loop")) state.loop = reader.Flag("loop", false);
    state.tag = reader.String("tag");
    reader.Each("behaviours", [&](const Json& item, const std::string& place) {
      if (!item.is_string()) reader.FailAt(place, "a behaviour is named by its type name");
      const std::string name = item.get<std::string>();
      const TypeInfo* type = _registry.Find(name);
      if (type == nullptr) reader.FailAt(place, "behaviour type '" + name + "' is not registered");
      // Only the pointer to the registered type is stored, so that type must stay alive as long as
      // the graph. The instances are made later, by AnimatorRuntime::CreateBehaviours, and a type
      // listed twice gives two of them.
      state.behaviours.push_back(type);
    });
    reader.Each("transitions", [&](const Json& item, const std::string& place) {
      state.transitions.push_back(ReadTransition(ObjectReader(item, _file, place)));
    });
    return state;
  }

  AnimatorTransition ReadTransition(const ObjectReader& reader) {
    reader.Only({"to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition transition;
    transition.to = reader.RequiredString("to");
    transition.hasExitTime = reader.Flag("hasExitTime", false);
    // Read and kept even when "hasExitTime" is false, so the flag has to be looked at along with
    // it.
    transition.exitTime = reader.Number("exitTime", 1.0f);
    transition.duration = reader.Number("duration", 0.0f);
    transition.canTransitionToSelf = reader.Flag("canTransitionToSelf", false);
    reader.Each("conditions", [&](const Json& item, const std::string& place) {
      ObjectReader condition(item, _file, place);
      condition.Only({"param", "mode", "threshold"});
      AnimatorCondition added;
      added.parameter = condition.RequiredString("param");
      // As with a parameter's type, the mode has to be written out, and the If fallback below is
      // never reached.
      if (!condition.Has("mode")) condition.Fail("missing 'mode'");
      added.mode = EnumValue(condition, "mode",
                             {{"If", ConditionMode::If},
                              {"IfNot", ConditionMode::IfNot},
                              {"Greater", ConditionMode::Greater},
                              {"Less", ConditionMode::Less},
                              {"Equals", ConditionMode::Equals},
                              {"NotEqual", ConditionMode::NotEqual}},
                             ConditionMode::If);
      added.threshold = condition.Number("threshold", 0.0f);
      transition.conditions.push_back(std::move(added));
    });
    return transition;
  }

  std::string_view _file;
  const TypeRegistry& _registry;
  const ClipSource& _clips;
};

// A regular file within the content limit; `shown` names it in the error.
std::string ReadFile(const std::filesystem::path& file, std::string_view shown) {
  FileReadOptions options;
  // The limit goes to the reader itself, so it is the file layer that applies it.
  options.maxBytes = content_limits::kMaxFileBytes;
  try {
    const std::vector<std::uint8_t> bytes = File::ReadAllBytes(file, options);
    return {bytes.begin(), bytes.end()};
  } catch (const FileError& error) {
    // The message uses the name the caller chose to show, not the path that was opened.
    throw AnimationError(std::string(shown) + ": cannot be read (" + error.code().message() + ")");
  }
}

}  // namespace

std::shared_ptr<const AnimationClip> ReadAnimationClip(std::string_view json,
                                                       std::string_view fileName) {
  // The parsed document is a temporary that lives to the end of this statement, which is long
  // enough for the readers that refer into it. The empty place marks the root.
  return ClipFrom(Parse(json, fileName), fileName, "", StemOf(fileName, ".anim.json"));
}

std::shared_ptr<const AnimatorGraph> ReadAnimatorGraph(std::string_view json,
                                                       std::string_view fileName,
                                                       const TypeRegistry& registry,
                                                       const ClipSource& clips) {
  auto graph = std::make_shared<const AnimatorGraph>(
      GraphReader(fileName, registry, clips).Read(Parse(json, fileName)));
  // Runs on the complete graph and before the caller gets it, so an exception from here means no
  // graph is returned.
  ValidateAnimatorGraph(*graph, fileName);
  return graph;
}

std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::filesystem::path& file) {
  // Only the last part of the path is passed on, so messages and the default clip name do not
  // depend on the folder.
  const std::string name = file.filename().string();
  return ReadAnimationClip(ReadFile(file, name), name);
}

ClipSource ClipFilesBeside(const std::filesystem::path& controllerFile, std::string shownFolder) {
  using Loaded = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;
  // Held by a shared pointer so that copies of the returned function use one cache, which lasts as
  // long as any of them. States that name the same reference then share one clip.
  auto loaded = std::make_shared<Loaded>();
  const std::string controllerName = controllerFile.filename().string();
  return [loaded, folder = controllerFile.parent_path(), shownFolder = std::move(shownFolder),
          controllerName](std::string_view reference) -> std::shared_ptr<const AnimationClip> {
    // The key is the reference as written, so "run.anim.json" and "./run.anim.json" are loaded
    // separately.
    if (auto found = loaded->find(reference); found != loaded->end()) return found->second;
    const std::filesystem::path relative(reference);
    // Content names clips beside the controller; a reference may not leave that folder.
    const bool climbs = std::any_of(relative.begin(), relative.end(),
                                    [](const std::filesystem::path& part) { return part == ".."; });
    // The test for ".." looks at the path's parts, not at where they lead: "a/../run.anim.json" is
    // refused although it would end up in the folder, while a name like "..run" is allowed.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() || climbs) {
      throw AnimationError(controllerName + ": clip '" + std::string(reference) +
                           "' must be a path inside the controller's folder");
    }
    // With shown folder "units", the reference "clips/run.anim.json" appears as
    // "units/clips/run.anim.json". The same text supplies the clip's default name, "run".
    const std::string shown =
        shownFolder.empty() ? relative.generic_string()
                            : (std::filesystem::path(shownFolder) / relative).generic_string();
    auto clip = ReadAnimationClip(ReadFile(folder / relative, shown), shown);
    // Reached only after a successful load, so a reference that failed is tried again the next
    // time it is asked for.
    loaded->emplace(std::string(reference), clip);
    return clip;
  };
}

std::shared_ptr<const AnimatorGraph> LoadAnimatorGraph(const std::filesystem::path& file,
                                                       const TypeRegistry& registry) {
  const std::string name = file.filename().string();
  // The clip source is needed only during this call; the clips it loaded live on through the
  // states that share them.
  return ReadAnimatorGraph(ReadFile(file, name), name, registry, ClipFilesBeside(file, ""));
}

}  // namespace engine
