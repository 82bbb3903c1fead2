/*
 * Builds the card in code under the given UI object: a dim fill, a centred panel, and on it an
 * icon, a title and a text.
 */
#include "ui/TurnPhoneCard.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Screen.h"
#include "scene/ScreenKit.h"

Screen& TurnPhoneCard::Build(Scene& scene, GameObject& ui) {
    ScreenKit kit(scene);
    Screen& screen = kit.MakeScreen(ui, "Turn Phone", sortOrder, true);
    GameObject& root = screen.gameObject();
    // Opaque: the paused run behind it has nothing to say while the phone is sideways.
    kit.MakeImage(kit.MakeFill(root, "Turn Phone Dim"), "", ScreenKit::Hex(ScreenKit::navy, 0.96f),
                  true);
    GameObject& panel = kit.MakeObject(root, "Turn Phone Panel", Spot::Centre({0, 0}, {900, 760}));
    kit.MakeImage(panel, "ui/panel.svg");
    // The rows are stacked by offset: the icon ends at 60 + 240 = 300, the title runs from 330 to
    // 460 and the text from 480 to 680, inside the panel's 760.
    kit.MakeImage(kit.MakeObject(panel, "Turn Phone Icon", Spot::TopCentre(60, {240, 240})),
                  "ui/icon_turn_phone.svg");
    kit.MakeLabel(panel, "Turn Phone Title", Spot::TopCentre(330, {800, 130}), "turn.title",
                  ScreenKit::titleSize, true);
    kit.MakeLabel(panel, "Turn Phone Text", Spot::TopCentre(480, {780, 200}), "turn.text",
                  ScreenKit::bodySize);
    return screen;
}
