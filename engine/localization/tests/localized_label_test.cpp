/*
 * Checks how a label turns its term into visible text or into a referenced object. A localization
 * looks the term up in the current language, offers the result to the onLocalizing handlers as
 * pending text, and then writes what they leave to the text renderer, if there is one. It runs
 * when the label is enabled, when the language changes, or through Relocalize. The fixture
 * registers one table with English and Russian terms, and Localization starts in English because
 * that is added first.
 */
#include "engine/localization/localized_label.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"
#include "engine/localization/language_table.h"
#include "engine/testing/test_engine.h"
#include "engine/text/render/text_renderer.h"

namespace engine {
namespace {

class LocalizedLabelTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    table = &ObjectStore::Create<LanguageTable>();
    table->AddLanguage({"English", "en"});
    table->AddLanguage({"Русский", "ru"});
    table->SetTerm("greeting", "en", "Hello");
    table->SetTerm("greeting", "ru", "Привет");
    table->SetTerm("apples", "en", "{0} apples");
    table->SetTerm("apples", "ru", "{0} яблок");
    // These translations are object names rather than text to show; the renderer test looks them
    // up among the label's references.
    table->SetTerm("banner", "en", "banner_en");
    table->SetTerm("banner", "ru", "banner_ru");
    Localization::AddTable(*table);
  }

  // A text renderer with a label on an object that is activated after the term is set.
  LocalizedLabel& Label(const std::string& term, TextRenderer** text = nullptr) {
    SceneObject& object = SceneObject::Create(term);
    // The object stays inactive while it is built, so that the label is first enabled with its
    // term and its text renderer in place. That makes activation itself the first localization.
    object.SetActive(false);
    TextRenderer& renderer = object.AddComponent<TextRenderer>();
    // A text that no translation equals, so a test can tell whether the label wrote anything.
    renderer.SetText("(authored)");
    LocalizedLabel& label = object.AddComponent<LocalizedLabel>();
    label.SetTerm(term);
    if (text != nullptr) *text = &renderer;
    object.SetActive(true);
    return label;
  }

  LanguageTable* table = nullptr;
};

TEST_F(LocalizedLabelTest, ALabelShowsItsTermAndFollowsTheLanguage) {
  TextRenderer* text = nullptr;
  LocalizedLabel& label = Label("greeting", &text);
  EXPECT_EQ(text->text(), "Hello") << "localized when enabled";

  std::vector<std::string> order;
  // The handler is added after the label has localized on activation, so the recorded order holds
  // just the language change that follows.
  label.onLocalizing() += Lambda([&](LocalizeArgs&) { order.push_back("label"); });
  Localization::onLocalize() += Lambda([&] { order.push_back("event"); });
  Localization::SetLanguage("Русский");
  EXPECT_EQ(text->text(), "Привет");
  EXPECT_EQ(order, (std::vector<std::string>{"label", "event"})) << "labels first, then the event";

  // A disabled label catches up when enabled again.
  label.SetEnabled(false);
  // The disabled label misses this change and still shows Russian, although the current language
  // is already English.
  Localization::SetLanguage("English");
  EXPECT_EQ(text->text(), "Привет");
  label.SetEnabled(true);
  EXPECT_EQ(text->text(), "Hello");

  // A term without a translation leaves the authored text alone.
  TextRenderer* untouched = nullptr;
  Label("no_such_term", &untouched);
  EXPECT_EQ(untouched->text(), "(authored)");
}

TEST_F(LocalizedLabelTest, AHandlerMayReplaceThePendingTextAndTheLabelCanLocalizeAgain) {
  TextRenderer* text = nullptr;
  LocalizedLabel& label = Label("apples", &text);
  int count = 3;
  int calls = 0;
  // The pending text arrives as the translation, "{0} apples", and the label writes it only after
  // the handlers have run. With a count of 3 the handler turns it into "3 apples".
  label.onLocalizing() += Lambda([&](LocalizeArgs& args) {
    ++calls;
    EXPECT_EQ(&args.label, &label);
    EXPECT_EQ(args.term, "apples");
    ASSERT_TRUE(args.pendingText.has_value());
    EXPECT_EQ(label.pendingText(), args.pendingText) << "readable on the label too";
    std::string filled = *args.pendingText;
    // The 3 is the length of "{0}", not the count.
    filled.replace(filled.find("{0}"), 3, std::to_string(count));
    args.pendingText = filled;
  });
  // False localizes only when the term or the language has changed since the last time. Activation
  // already did the work, before the handler was added, so no call is counted.
  label.Relocalize(false);
  EXPECT_EQ(calls, 0) << "nothing changed since it localized";
  label.Relocalize(true);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(text->text(), "3 apples");
  count = 5;
  // The label cannot see that the count changed, so the refresh has to be forced.
  label.Relocalize(true);
  EXPECT_EQ(text->text(), "5 apples");
  // A language change runs the handler again by itself: it receives "{0} яблок" and fills in the
  // current count of 5.
  Localization::SetLanguage("Русский");
  EXPECT_EQ(text->text(), "5 яблок");
  EXPECT_EQ(label.pendingText(), std::nullopt) << "only while the event runs";

  // A listener bound without arguments writes through the label; none leaves the text.
  label.onLocalizing().Clear();
  label.onLocalizing() += Lambda([&](LocalizeArgs&) { label.SetPendingText(std::nullopt); });
  label.Relocalize(true);
  // The handler that filled in the number is gone, so if the label had written its translation,
  // the raw "{0} яблок" would show here.
  EXPECT_EQ(text->text(), "5 яблок");

  // A new term shows at the next localization.
  label.onLocalizing().Clear();
  // Setting a term writes no text by itself, but it marks the label as out of date, so an unforced
  // Relocalize is enough.
  label.SetTerm("greeting");
  label.Relocalize(false);
  EXPECT_EQ(text->text(), "Привет");
}

TEST_F(LocalizedLabelTest, ForARendererTheTranslationNamesAReferencedObject) {
  SceneObject& object = SceneObject::Create("banner");
  SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
  Material& english = ObjectStore::Create<Material>(*Shader::Find(BuiltinShaders::kSprite));
  english.SetName("banner_en");
  // Created from the English material and then renamed; the checks below tell the two apart by
  // address.
  Material& russian = ObjectStore::Create<Material>(english);
  russian.SetName("banner_ru");
  LocalizedLabel& label = object.AddComponent<LocalizedLabel>();
  label.AddReference(english);
  label.AddReference(russian);
  // With no text renderer on the object there is nowhere to write the translation, so it has an
  // effect only through a handler.
  EXPECT_EQ(label.textTarget(), nullptr);
  EXPECT_EQ(label.rendererTarget(), &renderer);
  // What a per-language material component does with it.
  label.onLocalizing() += Lambda([&](LocalizeArgs& args) {
    // A term without a translation leaves the current material in place, and so does a name that
    // matches no reference.
    if (!args.pendingText) return;
    if (Material* material = label.FindObject<Material>(*args.pendingText)) {
      label.rendererTarget()->SetSharedMaterial(material);
    }
  });
  // The handler is attached before the term is set, so it sees the very first localization.
  label.SetTerm("banner");
  label.Relocalize(false);
  EXPECT_EQ(renderer.sharedMaterial(), &english);
  Localization::SetLanguage("Русский");
  EXPECT_EQ(renderer.sharedMaterial(), &russian);
  EXPECT_EQ(label.FindObject<Texture>("banner_ru"), nullptr) << "a material is not a texture";
  // Name and type must both match, so two references can share the name "banner_ru". The search
  // goes on past the material to the texture, and asking for a Texture also finds a Texture2D.
  Texture2D& picture = ObjectStore::Create<Texture2D>(1, 1);
  picture.SetName("banner_ru");
  label.AddReference(picture);
  EXPECT_EQ(label.FindObject<Texture>("banner_ru"), &picture) << "found past the material";
  EXPECT_EQ(label.FindObject<Material>("banner_ru"), &russian);
}

}  // namespace
}  // namespace engine
