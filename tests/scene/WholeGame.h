#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/SaveKeys.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameScene.h"

// The whole game headless as the app builds it, with every event it raises, read and touched
// the way a player does it: the text of a named label, a tap at the centre of a named object.
// The fixtures of the game's screen and service tests hold one.
class WholeGame {
  public:
    using Lines = std::vector<std::string>;

    // The menu screens shown right now, in a fixed order ("privacy start ... pause").
    static std::string ShownMenuScreens(const GameScene& g) {
        std::string s;
        auto add = [&](Screen* screen, const char* name) {
            if (screen->Shown()) s += std::string(s.empty() ? "" : " ") + name;
        };
        add(g.screens.privacyPolicy, "privacy");
        add(g.screens.start, "start");
        add(g.screens.levelSelect, "levelSelect");
        add(g.screens.inGame, "inGame");
        add(g.screens.end, "end");
        add(g.screens.pause, "pause");
        return s;
    }

    WholeGame() = default;
    ~WholeGame() { EventTrace::SetRecorder(nullptr); }
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    // Builds the game, with the privacy policy accepted by an earlier launch or not, and
    // starts recording its events; the scene is not started yet.
    void Build(bool accepted = true) {
        if (accepted) scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        EventTrace::SetRecorder([this](std::string_view name, std::string_view payload) {
            events.push_back(std::string(name) +
                             (payload.empty() ? "" : " " + std::string(payload)));
        });
        g = GameScene::Build(scene);
    }

    // Long enough, at the default, for the touch block after a screen switch to lift.
    void Settle(int frames = 8) {
        for (int i = 0; i < frames; i++) scene.Frame(0.1f);
    }
    // An active object, or (with `searchHidden`) any, searched depth first from the roots.
    GameObject& Find(const std::string& name) {
        GameObject* object = searchHidden ? SearchRoots(name) : scene.FindActive(name);
        if (!object) ADD_FAILURE() << "no object named " << name;
        return object ? *object : scene.Create("missing " + name);
    }
    std::string Text(const std::string& name) {
        const Label* label = Find(name).GetComponent<Label>();
        return label ? label->text : "(no label " + name + ")";
    }
    void Tap(const std::string& name) {
        const auto centre = ui.CentreOf(Find(name));
        ASSERT_TRUE(centre.has_value()) << name;
        ui.PointerDown(*centre);
        ui.PointerUp(*centre);
    }
    void Click(const std::string& name) {
        Tap(name);
        Settle();
    }
    // The recorded events whose name starts with `prefix`, with their payloads.
    Lines Raised(std::string_view prefix) const {
        Lines out;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    Scene scene;
    UiSystem ui{scene};
    GameScene g;
    Lines events;
    // Find also hidden objects (a hidden button, a label of a hidden screen).
    bool searchHidden = false;

  private:
    static GameObject* Search(GameObject& object, const std::string& name) {
        if (object.name == name) return &object;
        for (GameObject* child : object.Children())
            if (GameObject* found = Search(*child, name)) return found;
        return nullptr;
    }
    GameObject* SearchRoots(const std::string& name) {
        for (GameObject* root : scene.Roots())
            if (GameObject* found = Search(*root, name)) return found;
        return nullptr;
    }
};
