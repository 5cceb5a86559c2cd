/*
 * Forward declarations let other headers name the skeletal types without including their
 * definitions.
 */
#pragma once

namespace engine {

struct SkeletalEventData;
struct SkeletalAnimationData;
struct SkeletalDataDesc;
class SkeletalData;
class SkeletalJson;
struct SkeletalTrack;
class SkeletalState;
class SkeletalPlayback;
class SkeletalAnimator;
class SkeletalModule;

}  // namespace engine
