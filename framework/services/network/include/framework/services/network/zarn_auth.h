#pragma once

// Sign-in in outline: a facade that signs a user in through a provider chosen by type and answers
// the user's identity. The provider selector always makes the placeholder provider, which signs
// everyone in as the same fixed user.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/runtime/task.h"

namespace Zarn::Auth {

enum class AuthProviderType : int { Default = 0 };
enum class AuthStatus : int { None = 0, Succeeded = 1, Failed = 2 };

struct AuthenticationRequest {
  explicit AuthenticationRequest(AuthProviderType type) : providerType(type) {}
  AuthProviderType providerType;
};

// What a provider is given; nothing yet.
struct AuthArgs {};

struct ZarnUser {
  explicit ZarnUser(std::string userId) : id(std::move(userId)) {}
  ZarnUser(std::string userProvider, std::string userId)
      : provider(std::move(userProvider)), id(std::move(userId)) {}

  // "provider:id"; an unset part is empty.
  std::string FormatWithProvider() const { return provider + ":" + id; }

  std::string provider;
  std::string id;
};

struct AuthenticationResponse {
  AuthStatus status = AuthStatus::None;
  std::string errorMessage;
  std::optional<ZarnUser> user;
};

class IAuthProvider {
 public:
  virtual ~IAuthProvider() = default;
  virtual engine::Task<AuthenticationResponse> Authenticate(AuthArgs args) = 0;
};

class IAuthFacade {
 public:
  virtual ~IAuthFacade() = default;
  virtual engine::Task<AuthenticationResponse> Authenticate(AuthenticationRequest request) = 0;
};

struct ProviderProxy {
  ProviderProxy(AuthProviderType type, std::shared_ptr<IAuthProvider> instance)
      : providerType(type), providerInstance(std::move(instance)) {}
  const AuthProviderType providerType;
  const std::shared_ptr<IAuthProvider> providerInstance;
};

// The sign-in configuration asset, expected at its resource path.
class ZarnAuthConfig : public engine::Object {
 public:
  static constexpr std::string_view defaultConfigPath = "Zarn.Auth/ZarnAuthConfig";
  // Finds the asset stored at a resource path; a missing ref when there is none.
  using ResourceLoader = std::function<engine::Ref<ZarnAuthConfig>(std::string_view path)>;

  explicit ZarnAuthConfig(std::string name = "ZarnAuthConfig") : engine::Object(std::move(name)) {}

  AuthProviderType defaultProvider = AuthProviderType::Default;

  // The asset at defaultConfigPath; missing when there is no loader or no asset.
  static engine::Ref<ZarnAuthConfig> LoadDefault();
  static void SetResourceLoader(ResourceLoader loader);
};

class AuthFacade : public engine::Behaviour, public IAuthFacade {
  ENGINE_COMPONENT(AuthFacade, "Zarn.Auth.AuthFacade");

 public:
  engine::Ref<ZarnAuthConfig> config;

  engine::Task<AuthenticationResponse> Authenticate(AuthenticationRequest request) override;
  // Default stands for the configuration's default type (kept when there is no configuration).
  // Each type's provider is made once per facade.
  std::shared_ptr<IAuthProvider> GetAuthProvider(AuthProviderType providerType);

 private:
  std::vector<ProviderProxy> _providers;
};

class AuthProviderSelector {
 public:
  // The placeholder provider, whatever is asked for: a real one would be chosen here.
  static std::shared_ptr<IAuthProvider> SelectProvider(const engine::Ref<ZarnAuthConfig>& config,
                                                       AuthProviderType provider);
};

// The process-wide sign-in facade, on a scene object kept across scene loads. Main thread only.
class ZarnAuth {
 public:
  static constexpr std::string_view sceneObjectName = "ZarnAuthentication";

  // Made on first access (and made again if its object was destroyed).
  static IAuthFacade& facade();
  static AuthFacade& FacadeConstructor();
};

}  // namespace Zarn::Auth

namespace Zarn::Auth::Providers::Dummy {

// Signs everyone in as the user "12345" with no provider.
class DummyProvider final : public IAuthProvider {
 public:
  engine::Task<AuthenticationResponse> Authenticate(AuthArgs args) override;
};

}  // namespace Zarn::Auth::Providers::Dummy
