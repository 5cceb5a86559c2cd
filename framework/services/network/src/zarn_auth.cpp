#include "framework/services/network/zarn_auth.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Zarn::Auth {

namespace {

ZarnAuthConfig::ResourceLoader& Loader() {
  static ZarnAuthConfig::ResourceLoader loader;
  return loader;
}

engine::Ref<AuthFacade>& FacadeSlot() {
  static engine::Ref<AuthFacade> facade;
  return facade;
}

}  // namespace

engine::Ref<ZarnAuthConfig> ZarnAuthConfig::LoadDefault() {
  const ResourceLoader& loader = Loader();
  return loader ? loader(defaultConfigPath) : engine::Ref<ZarnAuthConfig>();
}

void ZarnAuthConfig::SetResourceLoader(ResourceLoader loader) { Loader() = std::move(loader); }

engine::Task<AuthenticationResponse> AuthFacade::Authenticate(AuthenticationRequest request) {
  const std::shared_ptr<IAuthProvider> provider = GetAuthProvider(request.providerType);
  return provider->Authenticate(AuthArgs{});
}

std::shared_ptr<IAuthProvider> AuthFacade::GetAuthProvider(AuthProviderType providerType) {
  if (providerType == AuthProviderType::Default && config) providerType = config->defaultProvider;
  const auto found = std::find_if(
      _providers.begin(), _providers.end(),
      [providerType](const ProviderProxy& proxy) { return proxy.providerType == providerType; });
  if (found != _providers.end()) return found->providerInstance;
  std::shared_ptr<IAuthProvider> instance =
      AuthProviderSelector::SelectProvider(config, providerType);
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
  engine::MarkPersistent(object);
  AuthFacade& facade = object.AddComponent<AuthFacade>();
  facade.config = ZarnAuthConfig::LoadDefault();
  FacadeSlot() = &facade;
  return facade;
}

void ZarnAuth::ResetForTests() {
  FacadeSlot().reset();
  Loader() = nullptr;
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
