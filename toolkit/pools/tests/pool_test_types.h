/*
 * Gives the pool and factory tests a component that records what happens to it and in which order.
 * Inject stores the service, Awake notes whether it was already there, and Init notes whether the
 * piece was active and awake by then. The pool and the two factories add no behaviour: they fix
 * the type arguments and name their template base.
 */
#pragma once

// A pooled test piece, its pool and its factories, with what they saw.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/factory_init.h"
#include "toolkit/pools/return_to_pool_callback.h"
#include "toolkit/pools/template_factory.h"
#include "toolkit/pools/template_pool_factory.h"

namespace Zarn::ZCore::Patterns::testing {

struct Service {
  std::string name = "service";
};

struct PieceArgs {
  int number = 0;
};

class Piece : public engine::Behaviour,
              public IFactoryInit<PieceArgs>,
              public PoolFactory::IReturnToPoolCallback<Piece> {
  ENGINE_COMPONENT(Piece, "Test.Piece");

 public:
  static void Describe(engine::TypeBuilder<Piece>& b) {
    b.name("Test.Piece").inject("Inject", &Piece::Inject);
  }

  Piece() = default;
  // A copy starts its own record of what it saw.
  Piece(const Piece& other)
      : engine::Behaviour(other),
        IFactoryInit<PieceArgs>(other),
        PoolFactory::IReturnToPoolCallback<Piece>(other) {}

  // Keeps only the address; the service must outlive the piece.
  void Inject(Service& given) { service = &given; }
  void Init(PieceArgs args) override {
    number = args.number;
    ++inits;
    // Sampled inside Init, because after Instantiate has returned the flags could no longer show
    // which came first.
    activeAtInit = isActiveAndEnabled();
    awakeAtInit = awoken;
  }
  engine::Event<Piece&>& ReturnToPool() override { return _returnToPool; }
  // What a piece does when it is done.
  void Finish() { _returnToPool.Invoke(*this); }

  Service* service = nullptr;
  bool awoken = false;
  bool injectedAtAwake = false;
  // No test passes a negative number, so -1 means Init has not run.
  int number = -1;
  int inits = 0;
  bool activeAtInit = false;
  bool awakeAtInit = false;

 private:
  void Awake() {
    awoken = true;
    // Stays false for a piece made without a container, or injected only after it woke.
    injectedAtAwake = service != nullptr;
  }

  // Not named in the copy constructor, so a copy starts with no subscribers, whatever its template
  // had.
  engine::Event<Piece&> _returnToPool;
};

class PiecePool : public PoolFactory::TemplatePoolFactory<PieceArgs, Piece> {
  ENGINE_COMPONENT(PiecePool, "Test.PiecePool");

 public:
  using Base = PoolFactory::TemplatePoolFactory<PieceArgs, Piece>;
  // Naming the base brings in the pool's fields and its Inject, which content and the container
  // rely on.
  static void Describe(engine::TypeBuilder<PiecePool>& b) { b.name("Test.PiecePool").base<Base>(); }
};

class PieceFactory : public Factory::TemplateFactory<Piece> {
  ENGINE_COMPONENT(PieceFactory, "Test.PieceFactory");

 public:
  using Base = Factory::TemplateFactory<Piece>;
  static void Describe(engine::TypeBuilder<PieceFactory>& b) {
    b.name("Test.PieceFactory").base<Base>();
  }
};

class PieceArgsFactory : public Factory::TemplateFactory<PieceArgs, Piece> {
  ENGINE_COMPONENT(PieceArgsFactory, "Test.PieceArgsFactory");

 public:
  using Base = Factory::TemplateFactory<PieceArgs, Piece>;
  static void Describe(engine::TypeBuilder<PieceArgsFactory>& b) {
    b.name("Test.PieceArgsFactory").base<Base>();
  }
};

}  // namespace Zarn::ZCore::Patterns::testing
