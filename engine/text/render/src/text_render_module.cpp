/*
 * Sets up what text drawing shares: the module's state in the engine context and the "Engine/Text"
 * shader with its default material. Install creates the state first and then fills in the
 * material; the accessors in detail find that same state through the context.
 */
#include "engine/text/render/text_render_module.h"

#include "engine/core/engine_context.h"
#include "engine/graphics/shader.h"
#include "engine/loop/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/text/render/text_renderer.h"
#include "text_render_state.h"

namespace engine {

namespace {

constexpr std::string_view kTextShader = "Engine/Text";
// These indices follow the order of shader.properties in Install, so change both together.
constexpr int kMainTex = 0;
constexpr int kColor = 1;

// The atlas holds coverage only (Alpha8 reads as black with that alpha): the colour is the
// vertex's.
Color TextFragment(const FragIn& in, const MaterialView& material) {
  // Coverage scales alpha alone: a vertex alpha of 0.8 at coverage 0.5 gives 0.4 before the
  // material's colour.
  const float coverage = material.Sample(kMainTex, in.uv).a;
  return Color(in.color.r, in.color.g, in.color.b, in.color.a * coverage) *
         material.GetColor(kColor);
}

}  // namespace

namespace detail {

TextRenderState& TextRender() { return EngineContext::Required().Get<TextRenderState>(); }

TextRenderState* FindTextRender() noexcept {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<TextRenderState>() : nullptr;
}

}  // namespace detail

void TextRenderModule::Install(Engine& engine) {
  detail::TextRenderState& state = engine.context().Emplace<detail::TextRenderState>();
  Shader shader;
  shader.name = std::string(kTextShader);
  shader.fragment = &TextFragment;
  shader.blend = BlendMode::Alpha;
  // The white defaults leave the vertex colour as it is until a material sets its own.
  shader.properties = {ShaderProperty::Texture("_MainTex", DefaultTexture::White),
                       ShaderProperty::ColorValue("_Color", Color::white)};
  state.textMaterial = std::make_unique<Material>(Shader::Register(std::move(shader)));
  state.textMaterial->SetName("Engine/Text");
}

void RegisterEngineTextTypes(TypeRegistry& registry) { registry.Register<TextRenderer>(); }

}  // namespace engine
