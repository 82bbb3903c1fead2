#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Vec.h"

class Scene;
class GameObject;
class Screen;
class Image;
class Label;
class Button;
class RectTransform;

// Where a fixed-size UI object goes: its pivot sits `offset` reference pixels from the
// `anchor` point of its parent (fractions, (0, 0) top-left).
struct Spot {
    Vec2 anchor;
    Vec2 pivot;
    Vec2 offset;
    Vec2 size;

    static Spot TopCentre(float top, Vec2 size) { return {{0.5f, 0}, {0.5f, 0}, {0, top}, size}; }
    static Spot Centre(Vec2 offset, Vec2 size) {
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
    }
    static Spot TopLeft(Vec2 offset, Vec2 size) { return {{0, 0}, {0, 0}, offset, size}; }
    static Spot TopRight(Vec2 offset, Vec2 size) {
        return {{1, 0}, {1, 0}, {-offset.x, offset.y}, size};
    }
    static Spot BottomCentre(float bottom, Vec2 size) {
        return {{0.5f, 1}, {0.5f, 1}, {0, -bottom}, size};
    }
};

// The building blocks every screen of the game is made of, so that all screens share one
// look: the palette's buttons and panels, the font sizes and the shadowed white text.
class ScreenKit {
  public:
    // Danger is for the actions that destroy what the player has, so they never look routine.
    enum class ButtonStyle { Primary, Secondary, Round, Danger };

    // The palette's colours the screens use, as 0xRRGGBB for Hex().
    static constexpr unsigned navy = 0x0B1026;
    static constexpr unsigned softGrey = 0xC9CFDD;
    static constexpr unsigned gold = 0xFFD54A;
    static constexpr unsigned suitWhite = 0xF4F6FB;
    static constexpr unsigned shardCyan = 0x4FE3FF;
    static constexpr unsigned dangerRed = 0xFF3355;

    // How much of the screen below a popup's dim lets through: enough to see where one is,
    // too little for its text to read through the popup's own.
    static constexpr float popupDim = 0.9f;

    // The three sizes a screen's text comes in.
    static constexpr int titleSize = 96;
    static constexpr int bodySize = 48;
    static constexpr int scoreSize = 72;

    explicit ScreenKit(Scene& scene) : scene(scene) {}

    // Hidden until the game state manager opens it, unless `shown`.
    Screen& MakeScreen(GameObject& parent, const std::string& name, int sortOrder,
                       bool shown = false);
    GameObject& MakeObject(GameObject& parent, const std::string& name, const Spot& spot);
    // Fills the parent, inset by `inset` on every side.
    GameObject& MakeFill(GameObject& parent, const std::string& name, float inset = 0);
    // An image with a sprite (an assets path) or, with an empty path, a flat colour. Pictures
    // take no touches unless asked to.
    Image& MakeImage(GameObject& object, const std::string& spritePath,
                     Colour colour = Colour::White(), bool takesTouches = false);
    // `text` is a string table key, shown in the language in force, or a plain text.
    Label& MakeLabel(GameObject& parent, const std::string& name, const Spot& spot,
                     const std::string& text, int fontSize = bodySize, bool bold = false);
    // A button with its art, a centred caption and an optional icon (an assets path) at its left;
    // a round button shows only its icon.
    Button& MakeButton(GameObject& parent, const std::string& name, ButtonStyle style,
                       const Spot& spot, const std::string& caption, const std::string& iconPath,
                       std::function<void()> onClick);

    // The five star slots of a level, left to right. The level's difficulty decides which are in
    // use; until someone says so the middle three are.
    std::vector<Image*> MakeStarSlots(GameObject& parent, float top);

    static Colour Hex(unsigned rgb, float alpha = 1);

  private:
    Scene& scene;
};
