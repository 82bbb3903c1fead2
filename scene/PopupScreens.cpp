#include "scene/PopupScreens.h"

#include <string>

#include "core/SaveKeys.h"
#include "loaders/LinkConfig.h"
#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "scene/ScreenKit.h"
#include "scene/Screens.h"
#include "services/APICaller.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/FirstRunGuide.h"
#include "ui/GiftBadge.h"
#include "ui/MiniStartTutorial.h"
#include "ui/OpenLink.h"
#include "ui/OptionsUI.h"
#include "ui/RatePopup.h"

namespace {
using Style = ScreenKit::ButtonStyle;

// Both options pages, so that the second page's Back sits where the first page's Done does.
constexpr float optionsPanelHeight = 1720;

// A popup dims the menu below it, takes every touch meant for it and shows one panel. The dim
// is strong enough that the menu's title and hint never compete with the panel's text.
GameObject& MakePopup(ScreenKit& kit, GameObject& root, float height) {
    kit.MakeImage(kit.MakeFill(root, "Dim"), "",
                  ScreenKit::Hex(ScreenKit::navy, ScreenKit::popupDim), true);
    GameObject& panel = kit.MakeObject(root, "Panel", Spot::Centre({0, 0}, {840, height}));
    kit.MakeImage(panel, "ui/panel.svg");
    return panel;
}

Label& MakeText(ScreenKit& kit, GameObject& parent, const std::string& name, const Spot& spot,
                const std::string& text) {
    Label& label = kit.MakeLabel(parent, name, spot, text);
    label.colour = ScreenKit::Hex(ScreenKit::suitWhite);
    return label;
}

Spot Inside(float top, Vec2 size) { return Spot::TopCentre(top, size); }

DailyRewardsPopup& BuildDailyReward(ScreenKit& kit, GameObject& ui, ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "Daily Reward Screen", 42);
    refs.dailyReward = &screen;
    GameObject& root = screen.gameObject();
    GameObject& panel = MakePopup(kit, root, 1000);
    kit.MakeLabel(panel, "Title", Inside(60, {760, 140}), "daily.title", ScreenKit::titleSize,
                  true);
    kit.MakeImage(kit.MakeObject(panel, "Gift", Inside(220, {200, 200})), "ui/icon_gift.svg");

    DailyRewardsPopup& popup = root.AddComponent<DailyRewardsPopup>();
    popup.rewardAllowedText = "daily.reward";
    popup.rewardUnallowedText = "daily.taken";
    popup.rewardText = &MakeText(kit, panel, "Reward Text", Inside(450, {720, 240}), "");
    popup.claimButtonObject = &kit.MakeButton(panel, "Daily Claim Button", Style::Primary,
                                              Spot::BottomCentre(90, {600, 180}), "daily.claim",
                                              "ui/shard_icon.svg", [&popup] { popup.GetReward(); })
                                   .gameObject();
    popup.closeButtonObject = &kit.MakeButton(panel, "Daily Close Button", Style::Primary,
                                              Spot::BottomCentre(90, {600, 180}), "daily.close",
                                              "ui/icon_close.svg", [&popup] { popup.Close(); })
                                   .gameObject();
    refs.dailyRewardsPopup = &popup;
    return popup;
}

RatePopup& BuildRate(ScreenKit& kit, GameObject& ui, ScreenRefs& refs, const LinkConfig& links) {
    Screen& screen = kit.MakeScreen(ui, "Rate Screen", 43);
    refs.rate = &screen;
    GameObject& root = screen.gameObject();
    GameObject& panel = MakePopup(kit, root, 1000);
    kit.MakeLabel(panel, "Title", Inside(60, {760, 140}), "rate.title", ScreenKit::titleSize, true);

    RatePopup& popup = root.AddComponent<RatePopup>();
    popup.rateText = "rate.text";
    popup.rateDialogue = &MakeText(kit, panel, "Rate Text", Inside(240, {720, 380}), "");
    refs.ratePopup = &popup;

    // The store page opens from the same click that tells the services bridge about it.
    APICaller* api = refs.apiCaller;
    Button& rate =
        kit.MakeButton(panel, "Rate Button", Style::Primary, Spot::BottomCentre(250, {600, 180}),
                       "rate.rate", "sprites/star.svg", [api, &popup] {
                           if (api) api->Rate();
                           popup.Close();
                       });
    rate.gameObject().AddComponent<OpenLink>().Link = links.storePage;
    kit.MakeButton(panel, "Rate Later Button", Style::Secondary, Spot::BottomCentre(60, {520, 160}),
                   "rate.later", "", [&popup] { popup.Close(); });
    return popup;
}

// A row of the options: an icon and a name on the left, the toggle on the right.
Button& MakeToggleRow(ScreenKit& kit, GameObject& panel, const std::string& name, float top,
                      const std::string& caption, const std::string& icon, OptionsUI& options,
                      const std::string& key) {
    GameObject& row = kit.MakeObject(panel, name + " Row", Inside(top, {720, 150}));
    kit.MakeImage(kit.MakeObject(row, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 100}}), icon);
    Label& text = kit.MakeLabel(row, "Name", {{0, 0.5f}, {0, 0.5f}, {124, 0}, {300, 100}}, caption);
    text.align = TextAlign::Left;
    Button& toggle = kit.MakeButton(row, name + " Toggle Button", Style::Secondary,
                                    {{1, 0.5f}, {1, 0.5f}, {0, 0}, {280, 150}}, "options.on", "",
                                    [&options, key] { options.Toggle(key); });
    return toggle;
}

// The language row: the language in force by its own name between arrows that step through
// the shipped ones.
void MakeLanguageRow(ScreenKit& kit, GameObject& panel, float top, OptionsUI& options) {
    GameObject& row = kit.MakeObject(panel, "Language Row", Inside(top, {720, 150}));
    kit.MakeButton(row, "Language Previous Button", Style::Round,
                   {{0, 0.5f}, {0, 0.5f}, {0, 0}, {140, 140}}, "", "ui/icon_left.svg",
                   [&options] { options.StepLanguage(-1); });
    kit.MakeButton(row, "Language Next Button", Style::Round,
                   {{1, 0.5f}, {1, 0.5f}, {0, 0}, {140, 140}}, "", "ui/icon_right.svg",
                   [&options] { options.StepLanguage(1); });
    options.languageCaption =
        &kit.MakeLabel(row, "Language", Spot::Centre({0, 0}, {440, 150}), "", ScreenKit::bodySize);
    options.languageCaption->wrap = false;
}

Label* CaptionOf(Button& button) { return button.gameObject().GetComponentInChildren<Label>(); }

// The options' second page: the comfort settings. A screen of its own over the first page,
// which stays open under it for the way back; the same size, so that Back is where Done was.
// Under the three rows there is room for more.
void BuildMoreOptions(ScreenKit& kit, GameObject& ui, OptionsUI& options) {
    Screen& screen = kit.MakeScreen(ui, "More Options Screen", 47);
    options.morePage = &screen;
    GameObject& panel = MakePopup(kit, screen.gameObject(), optionsPanelHeight);
    kit.MakeLabel(panel, "Title", Inside(60, {760, 140}), "comfort.title", ScreenKit::titleSize,
                  true);
    const auto row = [&](const std::string& name, float top, const std::string& caption,
                         const std::string& icon, std::string_view key, Label*& shownCaption,
                         Image*& shownPlate) {
        Button& toggle =
            MakeToggleRow(kit, panel, name, top, caption, icon, options, std::string(key));
        shownCaption = CaptionOf(toggle);
        shownPlate = toggle.gameObject().GetComponent<Image>();
    };
    row("Reduced Motion", 230, "comfort.reduced_motion", "ui/icon_motion.svg",
        SaveKeys::ReducedMotion, options.reducedMotionToggleCaption,
        options.reducedMotionToggleImg);
    row("Vibration", 400, "comfort.vibration", "ui/icon_vibration.svg", SaveKeys::Vibration,
        options.vibrationToggleCaption, options.vibrationToggleImg);
    row("Colour Blind", 570, "comfort.hazard_marks", "ui/icon_marks.svg", SaveKeys::ColourBlind,
        options.colourBlindToggleCaption, options.colourBlindToggleImg);
    kit.MakeButton(panel, "More Options Back Button", Style::Primary,
                   Spot::BottomCentre(80, {600, 180}), "comfort.back", "",
                   [&options] { options.CloseMore(); });
}

OptionsUI& BuildOptions(ScreenKit& kit, GameObject& ui, ScreenRefs& refs, RatePopup& rate) {
    // Over the shard counter (45), which the tall panel would cross and which has nothing to
    // say about the settings: the dim takes it with the rest of the menu.
    Screen& screen = kit.MakeScreen(ui, "Options Screen", 46);
    refs.options = &screen;
    GameObject& root = screen.gameObject();
    GameObject& panel = MakePopup(kit, root, optionsPanelHeight);
    kit.MakeLabel(panel, "Title", Inside(60, {760, 140}), "options.title", ScreenKit::titleSize,
                  true);

    OptionsUI& options = root.AddComponent<OptionsUI>();
    refs.optionsUI = &options;
    Button& music = MakeToggleRow(kit, panel, "Music", 230, "options.music", "ui/icon_music.svg",
                                  options, std::string(SaveKeys::Music));
    Button& sfx = MakeToggleRow(kit, panel, "SFX", 400, "options.sounds", "ui/icon_sfx.svg",
                                options, std::string(SaveKeys::SFX));
    options.musicToggleCaption = CaptionOf(music);
    options.sfxToggleCaption = CaptionOf(sfx);
    options.musicToggleImg = music.gameObject().GetComponent<Image>();
    options.sfxToggleImg = sfx.gameObject().GetComponent<Image>();
    options.toggleState = {Sprite::Get("ui/button_secondary.svg"),
                           Sprite::Get("ui/button_primary.svg")};
    MakeLanguageRow(kit, panel, 570, options);

    // The rate prompt lies below the options, so they make way for it.
    kit.MakeButton(panel, "Options Rate Button", Style::Secondary, Inside(760, {600, 160}),
                   "options.rate", "sprites/star.svg", [&options, &rate] {
                       options.Close();
                       rate.Open();
                   });

    options.deleteDataButtonObject =
        &kit.MakeButton(panel, "Delete Data Button", Style::Danger, Inside(1020, {600, 160}),
                        "options.delete", "", [&options] { options.DeleteData(); })
             .gameObject();
    Button& confirm = kit.MakeButton(
        panel, "Delete Confirm Button", Style::Danger, {{0.5f, 0}, {1, 0}, {-16, 1020}, {344, 160}},
        "options.delete_confirm", "", [&options] { options.DeleteDataConfirm(true); });
    // The warning belongs to the question, so it comes and goes with the confirm button.
    Label& warning =
        kit.MakeLabel(confirm.gameObject(), "Delete Warning",
                      {{1, 0}, {0.5f, 1}, {16, -16}, {720, 70}}, "options.delete_warning");
    warning.colour = ScreenKit::Hex(ScreenKit::gold);
    options.deleteDataConfirmButtonObject = &confirm.gameObject();
    options.deleteDataCancelButtonObject =
        &kit.MakeButton(panel, "Delete Cancel Button", Style::Secondary,
                        {{0.5f, 0}, {0, 0}, {16, 1020}, {344, 160}}, "options.delete_cancel", "",
                        [&options] { options.DeleteDataConfirm(false); })
             .gameObject();

    kit.MakeButton(panel, "More Options Button", Style::Secondary, Inside(1240, {600, 160}),
                   "options.more", "", [&options] { options.OpenMore(); });
    kit.MakeButton(panel, "Options Done Button", Style::Primary, Spot::BottomCentre(80, {600, 180}),
                   "options.done", "ui/icon_check.svg", [&options] { options.Close(); });
    BuildMoreOptions(kit, ui, options);
    return options;
}
}  // namespace

void PopupScreens::Build(ScreenKit& kit, GameObject& ui, ScreenRefs& refs,
                         const LinkConfig& links) {
    DailyRewardsPopup& daily = BuildDailyReward(kit, ui, refs);
    RatePopup& rate = BuildRate(kit, ui, refs, links);
    OptionsUI& options = BuildOptions(kit, ui, refs, rate);

    // Top right of the main menu, below the notch; the top left and the row above the play
    // button belong to the shards and the online services.
    if (refs.start) {
        GameObject& menu = refs.start->gameObject();
        kit.MakeButton(menu, "Settings Button", Style::Round, Spot::TopRight({48, 120}, {150, 150}),
                       "", "ui/icon_settings.svg", [&options] { options.Open(); });
        Button& gift = kit.MakeButton(menu, "Gift Button", Style::Round,
                                      Spot::TopRight({48 + 150 + 30, 120}, {150, 150}), "",
                                      "ui/icon_gift.svg", [&daily] { daily.Open(); });
        GameObject& dot = kit.MakeObject(gift.gameObject(), "Gift Badge",
                                         {{1, 0}, {0.5f, 0.5f}, {-22, 22}, {52, 52}});
        gift.gameObject().AddComponent<GiftBadge>().badge = &kit.MakeImage(dot, "ui/badge_dot.svg");
    }

    // Over the play field, between the score and the cat's path, clear of the cat.
    if (refs.inGame) {
        Label& hint =
            kit.MakeLabel(refs.inGame->gameObject(), "Start Hint", Spot::TopCentre(900, {960, 90}),
                          "start.hint", ScreenKit::bodySize, true);
        hint.gameObject().AddComponent<MiniStartTutorial>();
        // A new player's prompts, just below the hint and above the cat's path.
        Label& guide = kit.MakeLabel(refs.inGame->gameObject(), "First Run Guide",
                                     Spot::TopCentre(1010, {960, 110}), "", 64, true);
        guide.colour = ScreenKit::Hex(ScreenKit::gold);
        guide.gameObject().AddComponent<FirstRunGuide>().prompt = &guide;
    }
}
