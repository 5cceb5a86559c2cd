/*
 * Exercises the localization components against a small English and Russian term table that is
 * built anew for each test. The fixture registers the table, and a test then attaches components
 * beside a label or renderer and drives them through their setters, a language switch or an
 * explicit relocalization. Results are read back from what is displayed: text, colour, material
 * slots or a material's main texture. English is in effect until a test switches language, so
 * expectations before a switch are English and later ones Russian. Handlers on the label's
 * localizing event are the shared point where components take over, and several tests count calls
 * there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/instantiate.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture2d.h"
#include "engine/localization/language_table.h"
#include "engine/localization/localization.h"
#include "engine/localization/localized_label.h"
#include "engine/log/log.h"
#include "engine/testing/test_engine.h"
#include "engine/text/format_error.h"
#include "engine/text/render/text_renderer.h"
#include "engine/ui/text_label.h"
#include "framework/services/components/localization/format_text_localize.h"
#include "framework/services/components/localization/localized_object.h"
#include "framework/services/components/localization/localized_param.h"
#include "framework/services/components/localization/mesh_renderer_material_localization.h"
#include "framework/services/components/localization/text_params_localize.h"

namespace Zarn::Localization {
namespace {

using engine::LocalizedString;

class LocalizationComponentsTest : public engine::testing::TestEngine {
 protected:
  // The base set-up runs first because everything after it creates engine objects and registers
  // them with the engine's localization. A language has a name and a code: terms are stored under
  // the code ("ru"), while the tests switch by name ("Русский").
  void SetUp() override {
    TestEngine::SetUp();
    table = &engine::ObjectStore::Create<engine::LanguageTable>();
    table->AddLanguage({"English", "en"});
    table->AddLanguage({"Русский", "ru"});
    table->SetTerm("apples", "en", "{0} apples");
    table->SetTerm("apples", "ru", "{0} яблок");
    table->SetTerm("total", "en", "Total: {0}");
    table->SetTerm("total", "ru", "Всего: {0}");
    // Deliberately has no Russian entry, so that a lookup in Russian misses and the fallback text
    // can be tested.
    table->SetTerm("only english", "en", "English only");
    table->SetTerm("banner", "en", "banner_en");
    table->SetTerm("banner", "ru", "banner_ru");
    // Present but empty in both languages, which differs from a missing term: the chain and
    // material tests use it to show how components treat a translation that is found and blank.
    table->SetTerm("empty", "en", "");
    table->SetTerm("empty", "ru", "");
    engine::Localization::AddTable(*table);
  }

  // A text label localizing `term`, with the component under test beside it.
  template <class T>
  T& OnLabel(const std::string& term) {
    // Points the fixture's `text` and `label` at the new object, so a second call in the same test
    // would lose the first pair. The component under test is added last, when the renderer and the
    // label it works with already exist.
    engine::SceneObject& object = engine::SceneObject::Create(term);
    text = &object.AddComponent<engine::TextRenderer>();
    text->SetText("(authored)");
    label = &object.AddComponent<engine::LocalizedLabel>();
    label->SetTerm(term);
    return object.AddComponent<T>();
  }

  // Both helpers fill the format in the order plain text, then term. Plain leaves the term unset;
  // Term puts its optional fallback in the plain text slot.
  static LocalizedFormat Plain(std::string format) { return {std::move(format), {}}; }
  static LocalizedFormat Term(std::string term, std::string fallback = {}) {
    return {std::move(fallback), LocalizedString(std::move(term))};
  }

  // `table` is set for every test, but `text` and `label` stay null until OnLabel runs; tests that
  // assemble their own object must not use them.
  engine::LanguageTable* table = nullptr;
  engine::TextRenderer* text = nullptr;
  engine::LocalizedLabel* label = nullptr;
};

TEST_F(LocalizationComponentsTest, ALocalizedParamFormatsOnlyWhenGivenParameters) {
  struct Case {
    const char* what;
    LocalizedParam param;
    std::string expected;
  };
  // The pairs with and without parameters matter most: given 3 and 5, "{0} of {1}" becomes "3 of
  // 5", but with no parameters "{0}" comes out literally instead of failing as a placeholder
  // without a value.
  const std::vector<Case> cases = {
      {"plain text with parameters", LocalizedParam("{0} of {1}", FormatArgs{3, 5}), "3 of 5"},
      {"plain text without parameters", LocalizedParam("{0}", std::nullopt), "{0}"},
      {"empty plain text", LocalizedParam("", FormatArgs{1, 2}), ""},
      {"a translated term with parameters",
       LocalizedParam(LocalizedString("apples"), FormatArgs{3}), "3 apples"},
      {"a translated term without parameters", LocalizedParam(LocalizedString("apples")),
       "{0} apples"},
      {"a term without a translation", LocalizedParam(LocalizedString("missing"), FormatArgs{3}),
       ""},
      {"nothing at all", LocalizedParam(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.param.ToString(), c.expected) << c.what;

  LocalizedParam param("{0} of {1}", FormatArgs{1, 2});
  EXPECT_EQ(&param.SetParams(FormatArgs{7, 9}), &param) << "calls chain";
  EXPECT_EQ(param.ToString(), "7 of 9");
  // The term is set while English is current and read after the switch. Getting "4 яблок" shows
  // that translation happens in ToString, not when the term is stored.
  param.Set(LocalizedString("apples"), FormatArgs{4});
  engine::Localization::SetLanguage("Русский");
  EXPECT_EQ(param.ToString(), "4 яблок") << "the term replaces the plain text";
  param.Set("{0}!", FormatArgs{4});
  EXPECT_EQ(param.ToString(), "4!") << "the plain text replaces the term";
}

TEST_F(LocalizationComponentsTest, ALocalizedFormatFallsBackToItsPlainTextWithoutATranslation) {
  const FormatArgs three{3};
  EXPECT_EQ(Term("apples", "{0} pears").Format(three), "3 apples");
  engine::Localization::SetLanguage("Русский");
  // The term exists in English only, so in Russian the fallback "{0} fallback" is formatted with
  // the same arguments and gives "3 fallback". The English text is not borrowed.
  EXPECT_EQ(Term("only english", "{0} fallback").Format(three), "3 fallback");
  EXPECT_EQ(Plain("[{0}]").Format(three), "[3]");
  // Indices start at zero, so with one argument only "{0}" is valid and "{1}" must throw.
  EXPECT_THROW(Plain("{1}").Format(three), engine::FormatError);
}

TEST_F(LocalizationComponentsTest, FormatTextLocalizeChainsItsFormatsAndKeepsItsParameters) {
  FormatTextLocalize& chain = OnLabel<FormatTextLocalize>("apples");
  // Each format's result becomes "{0}" of the next: 3 gives "3 apples", which gives "Total: 3
  // apples".
  chain._formats = {Term("apples"), Term("total")};
  int othersRun = 0;
  // Counts runs of a handler that does not belong to the chain. It must run once before SetParams
  // and not again afterwards, even when the language changes.
  label->onLocalizing() += engine::Lambda([&](engine::LocalizeArgs&) { ++othersRun; });
  Step();
  label->Relocalize(true);
  ASSERT_EQ(othersRun, 1);

  chain.SetParams(FormatArgs{3});
  EXPECT_EQ(text->text(), "Total: 3 apples");
  engine::Localization::SetLanguage("Русский");
  EXPECT_EQ(text->text(), "Всего: 3 яблок") << "a new language reuses the parameters";
  EXPECT_EQ(othersRun, 1) << "the chain took the event over";

  // An empty step makes the next one start again from the parameters.
  chain._formats = {Plain("{0} apples"), Term("empty"), Plain("<{0}>")};
  // Traced with 5: the first step gives "5 apples", the second gives an empty text, so the third
  // receives 5 again and shows "<5>", not "<>" or "<5 apples>".
  chain.SetParams(FormatArgs{5});
  EXPECT_EQ(text->text(), "<5>");
}

TEST_F(LocalizationComponentsTest, FormatTextLocalizeFailuresAndEmptyChains) {
  FormatTextLocalize& chain = OnLabel<FormatTextLocalize>("apples");
  Step();
  chain._formats = {};
  // A marker text: it survives only if neither the empty chain nor the throwing one writes to the
  // renderer.
  text->SetText("kept");
  chain.SetParams(FormatArgs{3});
  EXPECT_EQ(text->text(), "kept") << "no formats: no text is applied";

  chain._formats = {Plain("{0} and {1}")};
  EXPECT_THROW(chain.SetParams(FormatArgs{3}), engine::FormatError)
      << "a placeholder beyond the parameters is the formatter's error";
  EXPECT_EQ(text->text(), "kept");

  engine::SceneObject& bare = engine::SceneObject::Create("no label");
  FormatTextLocalize& alone = bare.AddComponent<FormatTextLocalize>();
  alone._formats = {Plain("{0}")};
  alone.SetParams(FormatArgs{1});  // nothing to localize: nothing happens
  // No expectation follows; the test passes if neither SetParams nor the next frame fails on an
  // object without a label.
  Step();
}

TEST_F(LocalizationComponentsTest, MaterialComponentsApplyTheNamedMaterialOrPicture) {
  engine::SceneObject& object = engine::SceneObject::Create("banner");
  engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
  engine::Material& base = engine::ObjectStore::Create<engine::Material>(
      *engine::Shader::Find(engine::BuiltinShaders::kSprite));
  engine::Material& english = engine::ObjectStore::Create<engine::Material>(base);
  english.SetName("banner_en");
  engine::Material& russian = engine::ObjectStore::Create<engine::Material>(base);
  russian.SetName("banner_ru");
  // Shares its name with the Russian material, so the name alone cannot decide: each component has
  // to pick the reference of its own type.
  engine::Texture2D& picture = engine::ObjectStore::Create<engine::Texture2D>(1, 1);
  picture.SetName("banner_ru");
  engine::Material* const slots[] = {&base, &english};
  renderer.SetSharedMaterials(slots);

  engine::LocalizedLabel& localize = object.AddComponent<engine::LocalizedLabel>();
  localize.AddReference(english);
  localize.AddReference(russian);
  localize.AddReference(picture);
  auto& materialSwap = object.AddComponent<MeshRendererMaterialLocalization>();
  materialSwap._targetMaterialIndex = 1;
  auto& textureSwap = object.AddComponent<MeshRendererMaterialTextureLocalization>();
  textureSwap._targetMaterialIndex = 0;
  // The components are called by hand from within the event, so they act while the label is
  // localizing. They target different slots, 1 for the material and 0 for the texture, which lets
  // one pass check both.
  localize.onLocalizing() += engine::Lambda([&](engine::LocalizeArgs&) {
    materialSwap.OnModifyLocalization();
    textureSwap.OnModifyLocalization();
  });

  localize.SetTerm("banner");
  engine::Localization::SetLanguage("Русский");
  localize.Relocalize(true);
  // Slot 1 changes from the English to the Russian material. Slot 0 keeps the same pointer,
  // because there the picture is set on the material and no other material is put in.
  EXPECT_EQ(renderer.sharedMaterials(), (std::vector<engine::Material*>{&base, &russian}));
  EXPECT_EQ(base.mainTexture(), &picture) << "the shared material itself shows the picture";

  // An empty translation changes nothing; a slot outside the renderer's is logged.
  localize.SetTerm("empty");
  localize.Relocalize(true);
  EXPECT_EQ(renderer.sharedMaterials(), (std::vector<engine::Material*>{&base, &russian}));
  // The renderer has two slots, 0 and 1, so index 5 must leave the list as it is, neither growing
  // it nor replacing an entry.
  materialSwap._targetMaterialIndex = 5;
  localize.SetTerm("banner");
  localize.Relocalize(true);
  EXPECT_EQ(renderer.sharedMaterials(), (std::vector<engine::Material*>{&base, &russian}));
  EXPECT_TRUE(
      logs().Contains(engine::LogLevel::Error, "material slot 5 is not one of the renderer's 2"));
}

TEST_F(LocalizationComponentsTest, ALocalizedObjectFindsTheObjectOfItsTermWhenOfTheWantedKind) {
  engine::Material& material = engine::ObjectStore::Create<engine::Material>(
      *engine::Shader::Find(engine::BuiltinShaders::kSprite));
  material.SetName("banner_en");
  table->AddObject(material);
  const LocalizedObject banner{"banner"};
  EXPECT_EQ(banner.GetLocalizedInstance<engine::Material>(), &material);
  // The name "banner_en" matches, but the object is a material, so asking for a texture gives null
  // instead of a wrongly typed object.
  EXPECT_EQ(banner.GetLocalizedInstance<engine::Texture2D>(), nullptr);
  engine::Localization::SetLanguage("Русский");
  EXPECT_EQ(banner.GetLocalizedInstance<engine::Material>(), nullptr) << "no banner_ru object";
}

TEST_F(LocalizationComponentsTest, TextParamsTakeTheLabelOverOnceAndLocalizeAtEveryCall) {
  engine::SceneObject& object = engine::SceneObject::Create("score");
  // Kept inactive while it is assembled, so that the localization on activation finds every
  // component and the counting handler in place. That gives exactly one run.
  object.SetActive(false);
  auto& shown = object.AddComponent<engine::TextLabel>();
  auto& localize = object.AddComponent<engine::LocalizedLabel>();
  localize.SetTerm("total");
  auto& params = object.AddComponent<TextParamsLocalize>();
  int earlier = 0;
  localize.onLocalizing() += engine::Lambda([&](engine::LocalizeArgs&) { ++earlier; });
  object.SetActive(true);
  ASSERT_EQ(earlier, 1);

  params.SetLocalizedParam(std::nullopt);
  EXPECT_EQ(shown.text(), "Total: {0}") << "no parameter: the label's own term, untouched";
  params.SetLocalizedParam(LocalizedParam(LocalizedString("apples"), FormatArgs{2}));
  EXPECT_EQ(shown.text(), "2 apples");
  EXPECT_EQ(earlier, 1) << "the first call removed the other handlers";

  int later = 0;
  // Added after the takeover, so it must survive the next call. If each call cleared the handlers,
  // `later` would stay 0.
  localize.onLocalizing() += engine::Lambda([&](engine::LocalizeArgs&) { ++later; });
  params.SetLocalizedParam(LocalizedParam("{0} points", FormatArgs{7}));
  EXPECT_EQ(shown.text(), "7 points");
  EXPECT_EQ(later, 1) << "handlers are replaced only the first time; each call localizes";
  engine::Localization::SetLanguage("Русский");
  EXPECT_EQ(shown.text(), "7 points") << "a plain text stays as it is in every language";

  params.SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(shown.color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(LocalizationComponentsTest, ACopyWorksOnItsOwnObjectsNotOnItsOriginals) {
  FormatTextLocalize& chain = OnLabel<FormatTextLocalize>("apples");
  chain._formats = {Term("apples")};
  engine::SceneObject& object = chain.sceneObject();
  auto& params = object.AddComponent<TextParamsLocalize>();
  object.AddComponent<engine::TextLabel>();
  engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
  engine::Material& base = engine::ObjectStore::Create<engine::Material>(
      *engine::Shader::Find(engine::BuiltinShaders::kSprite));
  engine::Material& russian = engine::ObjectStore::Create<engine::Material>(base);
  russian.SetName("banner_ru");
  engine::Material* const slots[] = {&base};
  renderer.SetSharedMaterials(slots);
  label->AddReference(russian);
  auto& swap = object.AddComponent<MeshRendererMaterialLocalization>();
  Step();
  // The original is put to use before copying, so that a copy which kept pointers to the
  // original's objects would show up in the checks below.
  chain.SetParams(FormatArgs{3});
  params.SetColor(engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
  swap.OnModifyLocalization();  // fills its caches with the original's renderer and label

  engine::SceneObject& copy = engine::Instantiate(object);
  Step();
  auto& copyText = *copy.GetComponent<engine::TextRenderer>();
  auto& copyLabel = *copy.GetComponent<engine::LocalizedLabel>();
  copy.GetComponent<FormatTextLocalize>()->SetParams(FormatArgs{4});
  EXPECT_EQ(copyText.text(), "4 apples");
  EXPECT_EQ(text->text(), "3 apples") << "the original keeps its own text";

  // The copy's chain showed "4 apples" a moment ago; "5!" shows that this component has now taken
  // over the copy's label.
  copy.GetComponent<TextParamsLocalize>()->SetLocalizedParam(LocalizedParam("{0}!", FormatArgs{5}));
  EXPECT_EQ(copyText.text(), "5!");
  EXPECT_EQ(text->text(), "3 apples");
  copy.GetComponent<TextParamsLocalize>()->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(object.GetComponent<engine::TextLabel>()->color(),
            engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(copy.GetComponent<engine::TextLabel>()->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));

  auto& copySwap = *copy.GetComponent<MeshRendererMaterialLocalization>();
  // Removes the handlers left by the text components above, so that only the material swap answers
  // the language change.
  copyLabel.onLocalizing().Clear();
  copyLabel.onLocalizing() +=
      engine::Lambda([&](engine::LocalizeArgs&) { copySwap.OnModifyLocalization(); });
  copyLabel.SetTerm("banner");
  engine::Localization::SetLanguage("Русский");
  // The expected pointer is the very material referenced by the original's label: the copy's label
  // refers to the same asset, while the renderer it changes is its own.
  EXPECT_EQ(copy.GetComponent<engine::MeshRenderer>()->sharedMaterials(),
            (std::vector<engine::Material*>{&russian}));
  EXPECT_EQ(renderer.sharedMaterials(), (std::vector<engine::Material*>{&base}))
      << "the original's renderer is left alone";
}

}  // namespace
}  // namespace Zarn::Localization
