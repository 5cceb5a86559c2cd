#pragma once

#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class Container;

// A component that adds bindings to the container of its scope (ProjectScope, SceneScope). Its
// scope calls InstallBindings, installers in search order, before anything of the scope is
// filled or wakes; the objects may be asleep then.
class Installer : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "Engine.Installer";
  static void Describe(TypeBuilder<Installer>&) {}

  virtual void InstallBindings() = 0;

  // Runs the installers of `root`'s subtree, inactive ones included, against `container`.
  static void RunAll(SceneObject& root, Container& container);

 protected:
  Installer() = default;
  Installer(const Installer& other) : Behaviour(other) {}  // a copy has no container yet
  // The container being built; valid inside InstallBindings only.
  Container& container() const;

 private:
  Container* _container = nullptr;
};

}  // namespace engine
