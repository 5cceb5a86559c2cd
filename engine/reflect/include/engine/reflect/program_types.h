#pragma once

// The program-wide type registry. Each engine has one, in its context: the animator's events,
// the JSON utility, content loading, injection and copying all look types up in it. The engine's
// modules register their own types when they are installed (engine::InstallModules); the
// executable and test fixtures add the types of the higher layers through their
// Register<Lib>Types functions.

namespace engine {

class Engine;
class TypeRegistry;

class ProgramTypes {
 public:
  // Makes the engine's registry, and has Instantiate point refs inside a copied tree at the
  // copies (see object_refs.h). Once per engine, before the other modules.
  static TypeRegistry& Install(Engine& engine);

  // The registry of the engine that exists now: std::logic_error without one (or when it was not
  // installed), nullptr from Find.
  static TypeRegistry& Registry();
  static TypeRegistry* Find();
};

}  // namespace engine
