#pragma once

// What a runtime pool tells the components of its copies: made, handed out, given back. The
// sender is the pool; the arguments name the copy.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool {

struct TemplatesPoolEventArgs {
  engine::Ref<engine::SceneObject> instance;  // the copy the event is about
};

class ITemplatesPoolCreateListener {
 public:
  virtual ~ITemplatesPoolCreateListener() = default;
  virtual void OnCreate(const void* sender, TemplatesPoolEventArgs& args) = 0;
};

class ITemplatesPoolSpawnListener {
 public:
  virtual ~ITemplatesPoolSpawnListener() = default;
  virtual void OnSpawn(const void* sender, TemplatesPoolEventArgs& args) = 0;
};

class ITemplatesPoolDieListener {
 public:
  virtual ~ITemplatesPoolDieListener() = default;
  virtual void OnDie(const void* sender, TemplatesPoolEventArgs& args) = 0;
};

}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool
