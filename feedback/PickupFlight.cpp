#include "feedback/PickupFlight.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/SaveKeys.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "player/Collectible.h"

namespace {
void Place(GameObject& copy, Vec2 at, float scale) {
    if (auto* rect = copy.GetComponent<RectTransform>()) rect->anchoredPosition = at;
    copy.localScale = {scale, scale, scale};
}

const Camera* FindCamera(const Scene& scene) {
    for (GameObject* root : scene.Roots())
        if (const Camera* camera = root->GetComponent<Camera>()) return camera;
    return nullptr;
}
}  // namespace

// The world is drawn on the play field and the UI on the screen around the reference box, both
// centred on the output; a phone of another shape makes the field larger than the reference
// box, and the copies' places start at the safe area's corner, not the reference box's.
Vec2 PickupFlight::OnScreen(Vec3 world) const {
    const UiSystem* ui = UiSystem::Of(scene());
    const ScreenLayout layout = ui ? ui->Layout() : ScreenLayout{};
    const Camera* camera = FindCamera(scene());
    const float halfHeight = camera ? camera->orthographicSize : 5;
    const Vec3 centre = camera ? camera->gameObject().WorldPosition() : Vec3{};
    const UiRect field = layout.Field();
    const float perUnit = field.h / (2 * halfHeight);
    const Vec2 middle = field.Centre();
    return {middle.x + (world.x - centre.x) * perUnit - layout.safe.x,
            middle.y - (world.y - centre.y) * perUnit - layout.safe.y};
}

Vec2 PickupFlight::TargetOf(const GameObject* target, Vec2 otherwise) const {
    const UiSystem* ui = UiSystem::Of(scene());
    if (!ui || !target) return otherwise;
    const std::optional<UiRect> rect = ui->RectOf(*target);
    if (!rect) return otherwise;
    return {rect->Centre().x - ui->Layout().safe.x, rect->Centre().y - ui->Layout().safe.y};
}

void PickupFlight::Launch(CollectType type, Vec3 world) {
    if (type != CollectType::Shard && type != CollectType::Star) return;
    const bool shard = type == CollectType::Shard;
    const std::vector<GameObject*>& copies = shard ? shardCopies : starCopies;
    auto idle = std::find_if(copies.begin(), copies.end(),
                             [](GameObject* copy) { return copy && !copy->ActiveSelf(); });
    if (idle == copies.end()) return;
    // Without a UI nothing is drawn: the copy stays where it starts.
    const Vec2 from = OnScreen(world);
    Flight flight{*idle, from, TargetOf(shard ? shardTarget : starTarget, from), 0, shard};
    Place(*flight.copy, flight.from, 1);
    flight.copy->SetActive(true);
    flights.push_back(flight);
    if (!shard) return;
    counting = true;
    ShowCount();
}

int PickupFlight::ShardsInFlight() const {
    return static_cast<int>(
        std::count_if(flights.begin(), flights.end(), [](const Flight& f) { return f.shard; }));
}

void PickupFlight::Update() {
    if (flights.empty()) return;
    const float step = scene().time.FrameTime();
    bool landed = false;
    for (Flight& flight : flights) {
        flight.age += step;
        const float t = std::min(flight.age / seconds, 1.0f);
        // Slow off the mark, quick into the counter.
        const float eased = t * t;
        Place(*flight.copy, flight.from + (flight.to - flight.from) * eased, 1 - 0.35f * eased);
        if (t >= 1) {
            Land(flight);
            landed = true;
        }
    }
    if (!landed) return;
    flights.erase(std::remove_if(flights.begin(), flights.end(),
                                 [](const Flight& f) { return f.copy == nullptr; }),
                  flights.end());
    ShowCount();
}

void PickupFlight::Land(Flight& flight) {
    flight.copy->SetActive(false);
    flight.copy = nullptr;
}

// The balance less what is still on its way; once all have landed the label is the balance,
// as the counter itself writes it.
void PickupFlight::ShowCount() {
    if (!shardCount || !counting) return;
    const int inFlight = ShardsInFlight();
    const long long balance = scene().store().GetInt(SaveKeys::Shard, 0);
    shardCount->text = std::to_string(std::clamp<long long>(balance - inFlight, 0, 9999));
    counting = inFlight > 0;
}

// A run left or ended in mid-flight: the copies go home and the label shows the balance.
void PickupFlight::OnDisable() {
    for (Flight& flight : flights) Land(flight);
    flights.clear();
    ShowCount();
}
