#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalVideoAds.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameScene.h"
#include "ui/LevelSelectUI.h"

// The whole game headless with the policy accepted, read the way a player sees it: the text
// of a named label, whether a button is shown and usable. Levels of a test's own can stand in
// for the shipped ones before the game starts.
class MenuGame : public ::testing::Test {
  protected:
    void Build() {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        EventTrace::SetRecorder([this](std::string_view name, std::string_view payload) {
            events.push_back(std::string(name) +
                             (payload.empty() ? "" : " " + std::string(payload)));
        });
        g = GameScene::Build(scene);
        // Videos answer at once, watched to the end, as with --ads finished; the video card
        // has tests of its own.
        g.services.videoAds->answer = ShowResult::Finished;
    }
    void Start() {
        scene.Start();
        Settle();
    }
    void TearDown() override { EventTrace::SetRecorder(nullptr); }
    void Settle(int frames = 8) {
        for (int i = 0; i < frames; i++) scene.Frame(0.1f);
    }
    // Found also when inactive (a hidden button), searched depth first from the roots.
    static GameObject* Search(GameObject& object, const std::string& name) {
        if (object.name == name) return &object;
        for (GameObject* child : object.Children())
            if (GameObject* found = Search(*child, name)) return found;
        return nullptr;
    }
    GameObject& Find(const std::string& name) {
        for (GameObject* root : scene.Roots())
            if (GameObject* found = Search(*root, name)) return *found;
        ADD_FAILURE() << "no object named " << name;
        return scene.Create("missing " + name);
    }
    std::string Text(const std::string& name) {
        const Label* label = Find(name).GetComponent<Label>();
        return label ? label->text : "(no label)";
    }
    bool ShownAndUsable(const std::string& name) {
        const GameObject& object = Find(name);
        const Button* button = object.GetComponent<Button>();
        return object.ActiveInHierarchy() && button && button->interactable;
    }
    float Alpha(const std::string& name) {
        const Image* image = Find(name).GetComponent<Image>();
        return image ? image->colour.a : -1;
    }
    void Click(const std::string& name) {
        const auto centre = ui.CentreOf(Find(name));
        ASSERT_TRUE(centre.has_value()) << name;
        ui.PointerDown(*centre);
        ui.PointerUp(*centre);
        Settle();
    }
    std::vector<std::string> Raised(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    Scene scene;
    UiSystem ui{scene};
    GameScene g;
    std::vector<std::string> events;
};
