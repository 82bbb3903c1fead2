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
#include "tests/scene/WholeGame.h"
#include "ui/LevelSelectUI.h"

// The whole game headless with the policy accepted, read the way a player sees it: the text
// of a named label, whether a button is shown and usable. Levels of a test's own can stand in
// for the shipped ones before the game starts. Objects are found also when hidden.
class MenuGame : public ::testing::Test, protected WholeGame {
  protected:
    MenuGame() { searchHidden = true; }
    void Build() {
        WholeGame::Build();
        // Videos answer at once, watched to the end, as with --ads finished; the video card
        // has tests of its own.
        g.services.videoAds->answer = ShowResult::Finished;
    }
    void Start() {
        scene.Start();
        Settle();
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
};
