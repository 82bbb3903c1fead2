// The menus: the privacy gate and the main menu.
#include <string>

#include "core/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "loaders/LinkConfig.h"
#include "scene/ScreenKit.h"
#include "scene/Screens.h"
#include "services/APICaller.h"
#include "ui/OpenLink.h"

namespace {
using Style = ScreenKit::ButtonStyle;

// Thumbs rest low on the screen: each menu's main button sits in the same place.
const Spot mainButton = Spot::BottomCentre(200, {720, 216});
}  // namespace

void Screens::BuildPrivacyPolicy(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                                 ScreenRefs& refs, const LinkConfig& links) {
    Screen& screen = kit.MakeScreen(ui, "Privacy Policy Screen", 60);
    refs.privacyPolicy = &screen;
    GameObject& root = screen.gameObject();

    kit.MakeLabel(root, "Title", Spot::TopCentre(150, {984, 140}), "privacy.title",
                  ScreenKit::titleSize, true);

    GameObject& panel = kit.MakeObject(root, "Panel", Spot::TopCentre(330, {840, 1120}));
    kit.MakeImage(panel, "ui/panel.svg");
    kit.MakeImage(kit.MakeObject(panel, "Logo", Spot::TopCentre(60, {220, 220})), "ui/logo.svg");
    Label& text = kit.MakeLabel(panel, "Text", Spot::TopCentre(320, {720, 520}), "privacy.text");
    text.colour = ScreenKit::Hex(ScreenKit::suitWhite);
    kit.MakeButton(panel, "Privacy Link Button", Style::Secondary,
                   Spot::BottomCentre(70, {560, 168}), "privacy.read", "", nullptr)
        .gameObject()
        .AddComponent<OpenLink>()
        .Link = links.privacyPolicy;

    kit.MakeButton(root, "Accept Button", Style::Primary, mainButton, "privacy.accept", "ui/icon_check.svg",
                   [&states] { states.AcceptPrivacyPolicy(); });
}

// More shards, right where the balance shows (the shard counter, top left).
void Screens::MakeShardVideoButton(ScreenKit& kit, GameObject& parent, const std::string& name,
                                   APICaller& services) {
    Button& video =
        kit.MakeButton(parent, name, Style::Round, Spot::TopLeft({360, 130}, {140, 140}), "",
                       "ui/icon_video.svg", [&services] { services.AdForShardAd(); });
    // Appended rather than "+" + to_string(...): GCC 12 takes that for an overlapping copy.
    std::string amount = "+";
    amount += std::to_string(services.adForShardAmount);
    // Beside the button, on its middle line, so it reads as the button's reward and not a stray.
    Label& reward = kit.MakeLabel(video.gameObject(), name + " Reward",
                                  {{1, 0.5f}, {0, 0.5f}, {14, 0}, {120, 64}}, amount, 44, true);
    reward.colour = ScreenKit::Hex(ScreenKit::gold);
    reward.align = TextAlign::Left;
}

void Screens::BuildStart(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                         ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "Start Screen", 10);
    refs.start = &screen;
    GameObject& root = screen.gameObject();

    kit.MakeImage(kit.MakeObject(root, "Logo", Spot::TopCentre(290, {560, 560})), "ui/logo.svg");
    kit.MakeLabel(root, "Title", Spot::TopCentre(890, {984, 170}),
                  "Nebula <color=#FFD54A>Paws</color>", 128, true);
    Label& hint = kit.MakeLabel(root, "Hint", Spot::TopCentre(1070, {984, 80}), "start.hint");
    hint.colour = ScreenKit::Hex(ScreenKit::softGrey);

    if (APICaller* services = refs.apiCaller) {
        // The online pair sits right above Play; the top right corner belongs to the settings.
        kit.MakeButton(root, "Achievements Button", Style::Round,
                       Spot::Centre({-130, 370}, {180, 180}), "", "ui/icon_trophy.svg",
                       [services] { services->ShowAchievements(); });
        kit.MakeButton(root, "Leaderboards Button", Style::Round,
                       Spot::Centre({130, 370}, {180, 180}), "", "ui/icon_leaderboard.svg",
                       [services] { services->ShowLeaderboards(); });
        MakeShardVideoButton(kit, root, "Shard Video Button", *services);
    }
    kit.MakeButton(root, "Play Button", Style::Primary, mainButton, "start.play", "ui/icon_play.svg",
                   [&states] { states.LevelSelect(); });
}
