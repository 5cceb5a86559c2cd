/*
 * Sample configs, components and an installer for tests of content loading, injection and object
 * lifecycles. Each Describe lists the fields and methods that the type registry gets to know, and
 * RegisterSampleContentTypes registers the types. The components and the installer append
 * "object.event" lines to one journal held by the current engine, so a test can check the order in
 * which things ran.
 */
#include "engine/testing/sample_types.h"

#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/loop/engine.h"
#include "engine/reflect/type_registry.h"

namespace engine::testing {

namespace detail {

// The journal lives in the engine, so each test's engine starts with an empty one.
struct SampleJournalState {
  std::vector<std::string> entries;
};

}  // namespace detail

// Has to run for an engine before anything writes to its journal; TestEngine does it for each
// engine it starts.
void InstallSampleJournal(Engine& engine) {
  engine.context().Emplace<detail::SampleJournalState>();
}

// The reference points into the current engine's state, so it must not be kept past that engine.
std::vector<std::string>& SampleJournal() {
  return EngineContext::Required().Get<detail::SampleJournalState>().entries;
}

void SampleLevelConfig::Describe(TypeBuilder<SampleLevelConfig>& b) {
  b.field("number", &SampleLevelConfig::number)
      .field("title", &SampleLevelConfig::title)
      .field("words", &SampleLevelConfig::words)
      .field("tint", &SampleLevelConfig::tint);
}

void SampleMinigameConfig::Describe(TypeBuilder<SampleMinigameConfig>& b) {
  // `m_Keys` and `m_Values` are two parallel lists that stand for one map; the hook at the end
  // joins them into `scores`.
  b.field("randomLevel", &SampleMinigameConfig::randomLevel)
      .field("levelsReferences", &SampleMinigameConfig::levelsReferences)
      .field("firstLevel", &SampleMinigameConfig::firstLevel)
      .field("mood", &SampleMinigameConfig::mood)
      .field("m_Keys", &SampleMinigameConfig::m_Keys)
      .field("m_Values", &SampleMinigameConfig::m_Values)
      .onAfterDeserialize(&SampleMinigameConfig::OnAfterDeserialize);
}

void SampleMinigameConfig::OnAfterDeserialize() {
  // Stops at the shorter list, so a key without a value is dropped. Keys a, b, a with values 1, 2,
  // 3 give a = 1 and b = 2.
  for (std::size_t i = 0; i < m_Keys.size() && i < m_Values.size(); ++i) {
    scores.emplace(m_Keys[i], m_Values[i]);  // the first of a duplicated key wins
  }
  // Leaves `scores` as the only copy, and a second call without new data adds nothing.
  m_Keys.clear();
  m_Values.clear();
}

void SampleGreeter::Describe(TypeBuilder<SampleGreeter>& b) {
  b.name("Sample.Greeter")
      .field("speed", &SampleGreeter::speed)
      .field("offset", &SampleGreeter::offset)
      .field("level", &SampleGreeter::level)
      .field("buddy", &SampleGreeter::buddy)
      .field("watched", &SampleGreeter::watched)
      .field("nextScene", &SampleGreeter::nextScene)
      .field("marks", &SampleGreeter::marks);
}

void SampleGreeter::Awake() { Write("Awake"); }
void SampleGreeter::OnEnable() { Write("OnEnable"); }
void SampleGreeter::Start() { Write("Start"); }
void SampleGreeter::OnDisable() { Write("OnDisable"); }
void SampleGreeter::OnDestroy() { Write("OnDestroy"); }
void SampleGreeter::Write(const char* what) {
  // An object named "Door" writes "Door.Awake".
  SampleJournal().push_back(sceneObject().name() + "." + what);
}

void SampleClient::Describe(TypeBuilder<SampleClient>& b) {
  b.name("Sample.Client")
      .inject("Inject", &SampleClient::Inject)
      .inject("Construct", &SampleClient::Construct);
}

// Keeps pointers, not copies, so the service and the container must outlive their use here.
void SampleClient::Inject(SampleService& given, Container& from) {
  service = &given;
  container = &from;
  Write("Inject");
}

// Counts its calls instead of writing to the journal, so a repeated call shows as a number above
// one.
void SampleClient::Construct() { ++constructed; }

void SampleClient::Awake() {
  greetingAtAwake = service != nullptr ? service->greeting : "<none>";
  Write("Awake");
}
void SampleClient::OnEnable() { Write("OnEnable"); }
void SampleClient::Start() { Write("Start"); }
void SampleClient::Write(const char* what) {
  SampleJournal().push_back(sceneObject().name() + "." + what);
}

void SampleInstaller::Describe(TypeBuilder<SampleInstaller>& b) {
  b.name("Sample.Installer").base<Installer>().field("greeting", &SampleInstaller::greeting);
}

void SampleInstaller::InstallBindings() {
  SampleJournal().push_back(sceneObject().name() + ".Install");
  // The service is made with the greeting the installer holds now, so the field has to be set
  // before the bindings are installed.
  container().BindSingle<SampleService>(std::make_shared<SampleService>(SampleService{greeting}));
}

// SampleService is not among them: it reaches its clients through the container.
void RegisterSampleContentTypes(TypeRegistry& registry) {
  registry.Register<SampleLevelConfig>();
  registry.Register<SampleMinigameConfig>();
  registry.Register<SampleGreeter>();
  registry.Register<SampleClient>();
  registry.Register<SampleInstaller>();
}

}  // namespace engine::testing
