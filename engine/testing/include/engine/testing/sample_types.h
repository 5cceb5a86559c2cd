#pragma once

// The types of the engine's sample content (content/sample), for tests that load it: two
// configuration assets and a component that writes what happens to it into a journal.

#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_reference.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/di/installer.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace engine {
class Container;
class Engine;
class TypeRegistry;
}  // namespace engine

namespace engine::testing {

// What the sample components hear, in order: "<object>.Awake", "<object>.Start", ... Kept in the
// engine (TestEngine installs it), so it starts empty with every engine.
std::vector<std::string>& SampleJournal();
void InstallSampleJournal(Engine& engine);

class SampleLevelConfig : public Object {
 public:
  static constexpr std::string_view kTypeName = "Sample.LevelConfig";
  static void Describe(TypeBuilder<SampleLevelConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  int number = 0;
  std::string title;
  std::vector<std::string> words;
  Color tint = Color::white;
};

enum class SampleMood : int { Calm = 0, Glad = 1, Sleepy = 2 };

// Its scores are stored as two lists, m_Keys and m_Values, and restored after a read.
class SampleMinigameConfig : public Object {
 public:
  static constexpr std::string_view kTypeName = "Sample.MinigameConfig";
  static void Describe(TypeBuilder<SampleMinigameConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  bool randomLevel = false;
  std::vector<AssetReference> levelsReferences;
  Ref<SampleLevelConfig> firstLevel;
  SampleMood mood = SampleMood::Calm;
  std::map<std::string, int> scores;

 private:
  void OnAfterDeserialize();
  std::vector<std::string> m_Keys;
  std::vector<int> m_Values;
};

class SampleGreeter : public Behaviour {
  ENGINE_COMPONENT(SampleGreeter, "Sample.Greeter");

 public:
  static void Describe(TypeBuilder<SampleGreeter>& b);

  float speed = 1.0f;
  Vec3 offset{};
  Ref<SampleLevelConfig> level;
  Ref<SampleGreeter> buddy;
  Ref<SceneObject> watched;
  AssetReference nextScene;
  std::vector<Ref<Transform>> marks;

 private:
  void Awake();
  void OnEnable();
  void Start();
  void OnDisable();
  void OnDestroy();
  void Write(const char* what);
};

// What the sample installer binds.
struct SampleService {
  std::string greeting;
};

// A component filled by injection: it writes "<object>.Inject" and keeps what it was given, and
// remembers at Awake the greeting it saw.
class SampleClient : public Behaviour {
  ENGINE_COMPONENT(SampleClient, "Sample.Client");

 public:
  static void Describe(TypeBuilder<SampleClient>& b);

  void Inject(SampleService& service, Container& container);
  void Construct();

  SampleService* service = nullptr;
  Container* container = nullptr;
  std::string greetingAtAwake;
  int constructed = 0;

 private:
  void Awake();
  void OnEnable();
  void Start();
  void Write(const char* what);
};

// Binds a SampleService with its greeting, writing "<object>.Install".
class SampleInstaller : public Installer {
  ENGINE_COMPONENT(SampleInstaller, "Sample.Installer");

 public:
  static void Describe(TypeBuilder<SampleInstaller>& b);
  void InstallBindings() override;

  std::string greeting;
};

void RegisterSampleContentTypes(TypeRegistry& registry);

}  // namespace engine::testing
