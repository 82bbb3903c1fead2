#include "ui/HeldPowerUpsUI.h"

#include <gtest/gtest.h>

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace {
// Two icons that follow the saved flags of two power-ups, whoever sets or clears them.
struct Row : ::testing::Test {
    Row() {
        row.powerUps = {"Magnet", "Shield"};
        row.icons = {&magnet, &shield};
        scene.Start();
        scene.Frame(0.02f);
    }
    std::pair<bool, bool> Shown() {
        scene.Frame(0.02f);
        return {magnet.ActiveSelf(), shield.ActiveSelf()};
    }
    Scene scene;
    HeldPowerUpsUI& row = scene.Create("Held").AddComponent<HeldPowerUpsUI>();
    GameObject& magnet = scene.Create("Magnet Icon", &row.gameObject());
    GameObject& shield = scene.Create("Shield Icon", &row.gameObject());
};
}  // namespace

TEST_F(Row, IconsFollowEveryWayAFlagGoes) {
    using Shown = std::pair<bool, bool>;
    EXPECT_EQ(this->Shown(), Shown(false, false));
    scene.store().SetInt(SaveKeys::PowerUp("Shield"), 1);
    EXPECT_EQ(this->Shown(), Shown(false, true));
    scene.store().SetInt(SaveKeys::PowerUp("Magnet"), 1);
    scene.store().DeleteKey(SaveKeys::PowerUp("Shield"));
    EXPECT_EQ(this->Shown(), Shown(true, false));
    scene.store().DeleteAll();
    EXPECT_EQ(this->Shown(), Shown(false, false));
    // Another saved state in place of the first (a replay's): its flags, not the old ones.
    auto other = Store::InMemory();
    other->SetInt(SaveKeys::PowerUp("Magnet"), 1);
    scene.SetStore(std::move(other));
    EXPECT_EQ(this->Shown(), Shown(true, false));
    // An icon switched by someone else goes back to what the flags say, with no flag changed.
    magnet.SetActive(false);
    shield.SetActive(true);
    EXPECT_EQ(this->Shown(), Shown(true, false));
    // The row given other power-ups reads their flags.
    row.powerUps = {"Shield", "Magnet"};
    EXPECT_EQ(this->Shown(), Shown(false, true));
}
