// Where texts reach the player, they show in the chosen language while the
// game's own text stays English: labels and toasts as painted, signs in the
// 3D scene, notifications as kept for the system, and readouts.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Operations.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/render/RenderUiPainter.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Checks translation at the points where text leaves the game: the painted frame, a sign's panel,
// the notification centre and the inspector. The German world below installs this table and
// selects the language before a test creates anything, so what is painted or kept afterwards is
// expected in German. Game code goes on setting English strings, which double as the lookup keys.
// A text with no entry here, such as a notification's title, has to come through unchanged.
const char* kGerman = R"(msgid "PLAY"
msgstr "SPIELEN"

msgid "No Internet Available"
msgstr "Kein Internet"

msgid "Your ad here"
msgstr "Deine Werbung hier"

msgid "Come back!"
msgstr "Komm zurück!"

msgid "Default Channel"
msgstr "Standardkanal"

msgid "{0} xp"
msgstr "{0} EP"
)";

// A world already switched to German. The language must be added before it is selected, because
// SetLanguage goes by the code given to AddLanguage.
struct German {
  World world;
  German() {
    Log::SetEcho(false);
    Localization::Of(world).AddLanguage("de", PoReader::Parse(kGerman, "de.po"));
    Localization::Of(world).SetLanguage("de");
  }
};

TEST(ShownTextsTest, LabelsAndToastsArePaintedInTheChosenLanguage) {
  German g;
  UiSystem::Of(g.world).SetScreenSize({1920, 1080});
  GameObject* canvas = g.world.CreateObject("Canvas");
  canvas->AddComponent<UiCanvas>();
  GameObject* label = g.world.CreateObject("Label", canvas);
  label->AddComponent<UiRect>()->SetSize({400, 100});
  UiText* text = label->AddComponent<UiText>();
  // The component is given the English key, and painting must not write the translation back into
  // it, or a later lookup would start from German text.
  text->text = "PLAY";
  Toasts::Of(g.world).Show("No Internet Available");
  RenderFrame frame;
  frame.width = 1920;
  frame.height = 1080;
  RenderUiPainter painter;
  // The painter fills `frame.ui` straight from the world, with no Step needed first.
  painter.Paint(g.world, nullptr, frame);
  std::vector<std::string> painted;
  for (const RenderUiItem& item : frame.ui)
    if (item.kind == RenderUiItem::Kind::Text) painted.push_back(item.text);
  // The order counts too: the label comes before the toast.
  EXPECT_EQ(painted, (std::vector<std::string>{"SPIELEN", "Kein Internet"}));
  EXPECT_EQ(text->text, "PLAY");
  EXPECT_TRUE(Log::Contains("Toast: No Internet Available")) << "the log line stays English";

  // Readouts: what the player sees, and the game's own text.
  Inspector in = Inspector::Lister();
  text->Inspect(in);
  std::map<std::string, std::string> fields;
  // ToString puts quotes round a string value, hence the escaped quotes in the two checks below.
  for (const auto& [name, value] : in.fields()) fields[name] = value.ToString();
  EXPECT_EQ(fields["text"], "\"SPIELEN\"");
  EXPECT_EQ(fields["sourceText"], "\"PLAY\"");
}

TEST(ShownTextsTest, SignsAndNotificationsShowTheChosenLanguage) {
  German g;
  auto* sign = g.world.CreateObject("Sign")->AddComponent<TextMesh>();
  sign->text = "Your ad here";
  RenderFrame frame;
  RenderFrameBuilder().Build(g.world, 640, 480, frame);
  ASSERT_EQ(frame.panels.size(), 1u);
  // A sign in the scene is translated while the frame is built, so the panel carries German
  // although `sign->text` was set in English.
  EXPECT_EQ(frame.panels[0].text, "Deine Werbung hier");

  NotificationCenter& center = NotificationCenter::Of(g.world);
  center.RegisterChannel({"channel_0", "Default Channel", NotificationImportance::High, "Generic notifications"});
  ASSERT_TRUE(center.Schedule("channel_0", 0, {"Houndline", "Come back!", "icon_1", "icon_0", 100}));
  // The text is already German in the stored notification, so it does not depend on a lookup when
  // it is shown.
  EXPECT_EQ(center.scheduled().at(0).notification.text, "Komm zurück!");
  // The title has no entry in the table and stays as it was given.
  EXPECT_EQ(center.scheduled().at(0).notification.title, "Houndline");
  EXPECT_EQ(center.channels().at(0).name, "Standardkanal");
  EXPECT_EQ(center.channels().at(0).description, "Generic notifications") << "untranslated: English";
}

}  // namespace
}  // namespace hl
