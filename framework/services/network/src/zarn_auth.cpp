/*
 * Signs users in through a facade that is created on first use and kept per engine. The module's
 * Install has to run first, since the loader and the facade slot live in the state it puts into
 * the engine's context. Building the facade loads its configuration once; each sign-in then
 * resolves a provider type and reuses the provider already made for it.
 */
#include "framework/services/network/zarn_auth.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/loop/engine.h"
#include "framework/services/network/auth_module.h"

namespace Zarn::Auth {

namespace {

// The sign-in service's state in one engine.
struct AuthState {
  ZarnAuthConfig::ResourceLoader configLoader;
  engine::Ref<AuthFacade> facade;
};

AuthState& State() { return engine::EngineContext::Required().Get<AuthState>(); }
ZarnAuthConfig::ResourceLoader& Loader() { return State().configLoader; }
engine::Ref<AuthFacade>& FacadeSlot() { return State().facade; }

}  // namespace

void AuthModule::Install(engine::Engine& engine) { engine.context().Emplace<AuthState>(); }

engine::Ref<ZarnAuthConfig> ZarnAuthConfig::LoadDefault() {
  const ResourceLoader& loader = Loader();
  // With no loader set this gives an empty reference, which the facade accepts as having no
  // configuration.
  return loader ? loader(defaultConfigPath) : engine::Ref<ZarnAuthConfig>();
}

// Has to be called before the first use of the facade: an existing facade keeps the configuration
// it was built with.
void ZarnAuthConfig::SetResourceLoader(ResourceLoader loader) { Loader() = std::move(loader); }

engine::Task<AuthenticationResponse> AuthFacade::Authenticate(AuthenticationRequest request) {
  const std::shared_ptr<IAuthProvider> provider = GetAuthProvider(request.providerType);
  return provider->Authenticate(AuthArgs{});
}

std::shared_ptr<IAuthProvider> AuthFacade::GetAuthProvider(AuthProviderType providerType) {
  // Default is resolved before the lookup, so asking for Default and asking for the configured
  // type share one cached instance. Without a configuration, Default is a cache key of its own.
  if (providerType == AuthProviderType::Default && config) providerType = config->defaultProvider;
  const auto found = std::find_if(
      _providers.begin(), _providers.end(),
      [providerType](const ProviderProxy& proxy) { return proxy.providerType == providerType; });
  if (found != _providers.end()) return found->providerInstance;
  std::shared_ptr<IAuthProvider> instance =
      AuthProviderSelector::SelectProvider(config, providerType);
  // Stored under the resolved type, so later requests for that type get this same object.
  _providers.emplace_back(providerType, instance);
  return instance;
}

std::shared_ptr<IAuthProvider> AuthProviderSelector::SelectProvider(
    const engine::Ref<ZarnAuthConfig>& /*config*/, AuthProviderType /*provider*/) {
  return std::make_shared<Providers::Dummy::DummyProvider>();
}

IAuthFacade& ZarnAuth::facade() {
  if (AuthFacade* existing = FacadeSlot().get()) return *existing;
  return FacadeConstructor();
}

AuthFacade& ZarnAuth::FacadeConstructor() {
  engine::SceneObject& object = engine::SceneObject::Create(std::string(sceneObjectName));
  // The facade's object is made persistent because the slot hands out the same facade for later
  // calls, also after a scene change.
  engine::MarkPersistent(object);
  AuthFacade& facade = object.AddComponent<AuthFacade>();
  facade.config = ZarnAuthConfig::LoadDefault();
  // From here on facade() returns this component; it is stored only after its configuration has
  // been set.
  FacadeSlot() = &facade;
  return facade;
}

}  // namespace Zarn::Auth

namespace Zarn::Auth::Providers::Dummy {

engine::Task<AuthenticationResponse> DummyProvider::Authenticate(AuthArgs /*args*/) {
  AuthenticationResponse response;
  response.status = AuthStatus::Succeeded;
  response.user = ZarnUser("12345");
  return engine::Task<AuthenticationResponse>::FromResult(std::move(response));
}

}  // namespace Zarn::Auth::Providers::Dummy
