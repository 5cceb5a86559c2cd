#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Container;
class ContainerHandle;
class Installer;
class ProjectScope;
class SceneScope;
class Injection;

}  // namespace engine
