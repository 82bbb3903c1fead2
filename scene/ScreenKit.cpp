/*
 * Builds UI objects in the scene and hands back references, so callers can wire or restyle the
 * parts afterwards. MakeObject places a rectangle of fixed size and MakeFill one that stretches
 * with its parent; MakeImage adds a picture to an existing object, while MakeLabel and MakeButton
 * create their own object through MakeObject. The kit keeps only a reference to the scene, which
 * must outlive it, and the one order the calls need is a parent before its children.
 */
#include "scene/ScreenKit.h"

#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/text/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace {
// The buttons' art has a darker lip under the face; captions sit on the face's middle.
constexpr float faceLift = 0.035f;
}  // namespace

std::vector<Image*> ScreenKit::MakeStarSlots(GameObject& parent, float top) {
    constexpr float side = 100, step = 105;
    // Five slots 105 apart need 4 * 105 + 100 = 520 pixels, so the last one ends exactly at the
    // row's right edge.
    GameObject& row = MakeObject(parent, "Stars", Spot::TopCentre(top, {4 * step + side, side}));
    std::vector<Image*> slots;
    for (int slot = 0; slot < 5; slot++) {
        GameObject& star = MakeObject(row, "Star " + std::to_string(slot + 1),
                                      {{0, 0.5f}, {0, 0.5f}, {slot * step, 0}, {side, side}});
        Image& image = MakeImage(star, "ui/star_slot_off.svg");
        // The unused end slots are disabled, not left out, so the result still has five entries
        // and index 0 is the leftmost.
        image.SetEnabled(slot >= 1 && slot <= 3);
        slots.push_back(&image);
    }
    return slots;
}

Colour ScreenKit::Hex(unsigned rgb, float alpha) {
    // Takes one byte per channel, red highest: 0xFFD54A gives 255, 213 and 74, or about 1, 0.84
    // and 0.29. Bits above the lowest 24 are masked off, so opacity comes only from alpha.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
}

Screen& ScreenKit::MakeScreen(GameObject& parent, const std::string& name, int sortOrder,
                              bool shown) {
    Screen& screen = scene.Create(name, &parent).AddComponent<Screen>();
    screen.sortOrder = sortOrder;
    screen.SetEnabled(shown);
    return screen;
}

GameObject& ScreenKit::MakeObject(GameObject& parent, const std::string& name, const Spot& spot) {
    GameObject& object = scene.Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the object's own size and does not follow the
    // parent's.
    rect.anchorMin = rect.anchorMax = spot.anchor;
    rect.pivot = spot.pivot;
    rect.anchoredPosition = spot.offset;
    rect.sizeDelta = spot.size;
    return object;
}

GameObject& ScreenKit::MakeFill(GameObject& parent, const std::string& name, float inset) {
    GameObject& object = scene.Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // With the anchors at opposite corners, sizeDelta is added to the parent's size: an inset of
    // 10 makes the object 20 smaller each way.
    rect.sizeDelta = {-2 * inset, -2 * inset};
    return object;
}

Image& ScreenKit::MakeImage(GameObject& object, const std::string& spritePath, Colour colour,
                            bool takesTouches) {
    auto& image = object.AddComponent<Image>();
    image.sprite = spritePath.empty() ? nullptr : Sprite::Get(spritePath);
    image.colour = colour;
    image.raycastTarget = takesTouches;
    return image;
}

Label& ScreenKit::MakeLabel(GameObject& parent, const std::string& name, const Spot& spot,
                            const std::string& text, int fontSize, bool bold) {
    auto& label = MakeObject(parent, name, spot).AddComponent<Label>();
    // Only a text the string table knows becomes the label's key; a plain text leaves textKey as
    // it was.
    if (Strings::Has(text)) label.textKey = text;
    label.text = Strings::Get(text);
    label.fontSize = fontSize;
    label.bold = bold;
    return label;
}

Button& ScreenKit::MakeButton(GameObject& parent, const std::string& name, ButtonStyle style,
                              const Spot& spot, const std::string& caption,
                              const std::string& iconPath, std::function<void()> onClick) {
    // Indexed by the ButtonStyle value, so the order here must match the enum's.
    static constexpr const char* art[] = {"ui/button_primary.svg", "ui/button_secondary.svg",
                                          "ui/button_round.svg", "ui/button_danger.svg"};
    GameObject& object = MakeObject(parent, name, spot);
    MakeImage(object, art[static_cast<int>(style)], Colour::White(), true);
    auto& button = object.AddComponent<Button>();
    // An empty function is left out, because calling one would throw.
    if (onClick) button.onClick.push_back(std::move(onClick));

    const Vec2 size = spot.size;
    // Offsets grow downwards, so the minus sign moves the content up: 7 pixels on a button 200
    // high.
    const float lift = -size.y * faceLift;
    if (style == ButtonStyle::Round) {
        const float icon = size.x * 0.56f;
        // Round buttons return here, so their caption is ignored.
        MakeImage(MakeObject(object, "Icon", Spot::Centre({0, lift}, {icon, icon})), iconPath);
        return button;
    }
    const float icon = size.y * 0.5f;
    const float iconLeft = size.y * 0.36f;
    float textLeft = size.y * 0.3f;
    if (!iconPath.empty()) {
        MakeImage(
            MakeObject(object, "Icon", {{0, 0.5f}, {0, 0.5f}, {iconLeft, lift}, {icon, icon}}),
            iconPath);
        // The caption loses this much on both sides. A 600 by 200 button with an icon has 72 + 100
        // = 172 on each side and 256 left for text; without an icon it has 60 and 480.
        textLeft = iconLeft + icon;
    }
    // The caption is centred on the whole button, in room kept clear of the icon on both sides.
    auto& label =
        MakeLabel(object, "Label", Spot::Centre({0, lift}, {size.x - 2 * textLeft, size.y * 0.7f}),
                  caption, static_cast<int>(size.y * 0.34f), true);
    label.wrap = false;
    return button;
}
