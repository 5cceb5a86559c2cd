#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_graph.h"

namespace engine {

class TypeRegistry;

// Readers of the content formats. Every problem (text that is not JSON, a missing or mistyped
// value, an unknown key, an unknown state, parameter or behaviour type) throws AnimationError
// with the file name and the place: "window.controller.json: layers[0].states[1]: unknown key
// 'spead'".
//
// *.anim.json:
//   {"name"?: "Show", "length": 0.5, "loop"?: false,
//    "events"?: [{"time": 0.5, "function": "HandleShowingFinishing",
//                 "string"? | "int"? | "float"?: argument}],
//    "curves"?: [{"path"?: "root", "property": "active",
//                 "interpolation"?: "step" | "linear" | "hermite",
//                 "keys": [[time, value], [time, value, inTangent, outTangent], ...]}]}
//
// *.controller.json:
//   {"name"?: "Window",
//    "parameters"?: [{"name": "IsShowed", "type": "Bool" | "Int" | "Float" | "Trigger",
//                     "default"?: false}],
//    "layers": [{"name": "Base Layer", "weight"?: 1, "defaultState"?: "Hided",
//                "states"?: [state...], "subMachines"?: [{"name", "states"?, "subMachines"?}],
//                "anyStateTransitions"?: [transition...]}]}
//   state: {"name", "clip"?: "show.anim.json" | {clip}, "length"?, "speed"?, "speedParam"?,
//           "cycleOffset"?, "cycleOffsetParam"?, "loop"?, "tag"?, "behaviours"?: ["Type.Name"],
//           "transitions"?: [transition...]}
//   transition: {"to": "Showed", "conditions"?: [{"param", "mode": "If" | "IfNot" | "Greater" |
//                "Less" | "Equals" | "NotEqual", "threshold"?: 0}], "hasExitTime"?, "exitTime"?,
//                "duration"?, "canTransitionToSelf"?}

// Resolves a state's "clip" text to a clip.
using ClipSource = std::function<std::shared_ptr<const AnimationClip>(std::string_view reference)>;

// `fileName` names the source in errors; the clip's name defaults to it without ".anim.json".
std::shared_ptr<const AnimationClip> ReadAnimationClip(std::string_view json,
                                                       std::string_view fileName);

// Behaviour type names are looked up in `registry`; clip references go to `clips`.
std::shared_ptr<const AnimatorGraph> ReadAnimatorGraph(std::string_view json,
                                                       std::string_view fileName,
                                                       const TypeRegistry& registry,
                                                       const ClipSource& clips);

// Files are read only when regular and within the content limits (content_limits.h), as is
// every text the readers take.
std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::filesystem::path& file);
// Clip references are files relative to the controller's folder; each is read once. References
// that are absolute or climb out with ".." are refused.
std::shared_ptr<const AnimatorGraph> LoadAnimatorGraph(const std::filesystem::path& file,
                                                       const TypeRegistry& registry);
// The clip source LoadAnimatorGraph reads a controller's clips with; errors name each clip as
// `shownFolder`/<reference> (the controller's folder as messages name it).
ClipSource ClipFilesBeside(const std::filesystem::path& controllerFile, std::string shownFolder);

}  // namespace engine
