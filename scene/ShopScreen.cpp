// The power-up shop: a box over the level select screen with the three power-ups, what the
// selected one does, its price and the purchase.
#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "platform/device/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "loaders/PowerUpLoader.h"
#include "scene/ScreenKit.h"
#include "scene/Screens.h"
#include "ui/HeldPowerUpsUI.h"
#include "ui/PowerUpPopup.h"

namespace {
using Style = ScreenKit::ButtonStyle;

// The look of each power-up's selection button; what it is called, does and costs is read
// from the designers' file.
std::string IconOf(const std::string& name) {
    if (name == SaveKeys::LifeSupport) return "ui/icon_shield.svg";
    if (name == SaveKeys::Booster) return "ui/icon_booster.svg";
    return "ui/icon_magnet.svg";
}
}  // namespace

void Screens::MakeHeldPowerUps(ScreenKit& kit, GameObject& parent, const std::string& name,
                               const Spot& spot, const ScreenRefs& refs) {
    if (!refs.powerUpPopup) return;
    constexpr float side = 64, step = 72;
    GameObject& row = kit.MakeObject(parent, name, spot);
    HeldPowerUpsUI& held = row.AddComponent<HeldPowerUpsUI>();
    const std::vector<PowerUp>& powerUps = refs.powerUpPopup->powerUps;
    for (size_t i = 0; i < powerUps.size(); i++) {
        GameObject& icon = kit.MakeObject(row, powerUps[i].name + " Held",
                                          {{0, 0.5f}, {0.5f, 0.5f}, {side / 2 + i * step, 0},
                                           {side, side}});
        // On a small round plate, like the shop's own buttons, so the white icon reads anywhere.
        kit.MakeImage(icon, "ui/button_round.svg");
        kit.MakeImage(kit.MakeObject(icon, "Icon", Spot::Centre({0, -2}, {40, 40})),
                      IconOf(powerUps[i].name));
        icon.SetActive(false);
        held.powerUps.push_back(powerUps[i].name);
        held.icons.push_back(&icon);
    }
}

void Screens::BuildShop(ScreenKit& kit, GameObject& ui, ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "Shop Screen", 22);
    refs.shop = &screen;
    GameObject& root = screen.gameObject();
    PowerUpPopup& shop = root.AddComponent<PowerUpPopup>();
    refs.powerUpPopup = &shop;

    // Dims the level select screen and swallows every touch meant for it. The shard balance
    // stays in sight above the box, top left, with room beside it for one small button.
    kit.MakeImage(kit.MakeFill(root, "Dim"), "", ScreenKit::Hex(ScreenKit::navy, 0.97f), true);
    if (refs.apiCaller) MakeShardVideoButton(kit, root, "Shop Shard Video Button", *refs.apiCaller);
    GameObject& panel = kit.MakeObject(root, "Panel", Spot::TopCentre(330, {900, 1330}));
    kit.MakeImage(panel, "ui/panel.svg");
    kit.MakeLabel(panel, "Title", Spot::TopCentre(60, {700, 130}), "shop.title",
                  ScreenKit::titleSize, true);
    Label& hint = kit.MakeLabel(panel, "Hint", Spot::TopCentre(180, {780, 60}), "shop.hint");
    hint.colour = ScreenKit::Hex(ScreenKit::softGrey);
    kit.MakeButton(panel, "Shop Close Button", Style::Round, Spot::TopRight({24, 24}, {140, 140}),
                   "", "ui/icon_close.svg", [&shop] { shop.Close(); });

    // Selection buttons, the selected one shown larger; their spacing leaves room for that.
    PowerUpList list = PowerUpLoader::Load(Assets::Path("ui/powerups.json"));
    refs.shopFault = std::move(list.fault);
    shop.powerUps = std::move(list.powerUps);
    const int count = static_cast<int>(shop.powerUps.size());
    for (int i = 0; i < count; i++) {
        Button& select = kit.MakeButton(
            panel, "Power Up " + std::to_string(i + 1) + " Button", Style::Round,
            {{0.5f, 0}, {0.5f, 0.5f}, {(i - (count - 1) / 2.0f) * 270.0f, 400}, {150, 150}}, "",
            IconOf(shop.powerUps[i].name), [&shop, i] { shop.Select(i); });
        shop.powerUpButtonObjects.push_back(&select.gameObject());
        GameObject& mark = kit.MakeObject(select.gameObject(), "Held Mark",
                                          {{1, 0}, {0.5f, 0.5f}, {-18, 18}, {64, 64}});
        kit.MakeImage(mark, "ui/badge_held.svg");
        mark.SetActive(false);
        shop.heldMarks.push_back(&mark);
    }

    shop.powerUpName = &kit.MakeLabel(panel, "Power Up Name", Spot::TopCentre(560, {800, 100}), "",
                                      ScreenKit::scoreSize, true);
    Label& desc =
        kit.MakeLabel(panel, "Power Up Description", Spot::TopCentre(670, {780, 200}), "");
    desc.colour = ScreenKit::Hex(ScreenKit::suitWhite);
    shop.powerUpDesc = &desc;

    GameObject& price = kit.MakeObject(panel, "Price", Spot::TopCentre(890, {300, 100}));
    kit.MakeImage(kit.MakeObject(price, "Price Icon", {{0, 0.5f}, {0, 0.5f}, {40, 0}, {90, 90}}),
                  "ui/shard_icon.svg");
    Label& priceText =
        kit.MakeLabel(price, "Power Up Price", {{0, 0.5f}, {0, 0.5f}, {140, 0}, {160, 100}}, "",
                      ScreenKit::scoreSize, true);
    priceText.align = TextAlign::Left;
    priceText.colour = ScreenKit::Hex(ScreenKit::gold);
    shop.powerUpPrice = &priceText;

    // The done mark takes the purchase button's place while the power-up is held.
    const Spot buy = Spot::BottomCentre(70, {600, 190});
    shop.purchaseBtn = &kit.MakeButton(panel, "Purchase Button", Style::Primary, buy, "shop.buy",
                                       "ui/icon_shop.svg", [&shop] { shop.Purchase(); });
    // Wider than the purchase button and in a smaller size, so the words keep clear of its rim.
    Button& done = kit.MakeButton(panel, "Purchased Mark", Style::Secondary,
                                  Spot::BottomCentre(70, {760, 190}), "shop.ready", "", {});
    if (Label* caption = done.gameObject().GetComponentInChildren<Label>()) caption->fontSize = 56;
    done.interactable = false;
    shop.donePurchaseButtonObject = &done.gameObject();
    done.gameObject().SetActive(false);
}
