#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Animator;
struct AnimatorGraph;
class AnimatorGraphBuilder;
struct AnimationClip;
class StateBehaviour;
struct AnimatorStateInfo;
class AnimationModule;

}  // namespace engine
