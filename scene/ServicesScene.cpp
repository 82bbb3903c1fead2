/*
 * Builds the local achievements and leaderboards lists, the video card and the unlock toast, and
 * connects them to the APICaller bridge. MakeBridge comes first, since Build needs a bridge to
 * fill in. Build then creates the local services and video ads and points the bridge at both.
 * GoOnline, when used, comes after Build and replaces the bridge's game services with an online
 * component that holds on to the local one. The parts are tied by plain pointers and captured
 * references, so the objects behind them must stay alive while the services are in use.
 */
#include "scene/ServicesScene.h"

#include <utility>

#include "core/TimePauser.h"
#include "level/LevelInfo.h"
#include "platform/online/OnlineGameServices.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/LocalVideoAds.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/sdk/UnlockToast.h"
#include "platform/text/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "scene/ScreenKit.h"
#include "services/APICaller.h"
#include "services/RunToastHold.h"
#include "stats/StatisticCheckData.h"

namespace {
using Style = ScreenKit::ButtonStyle;

// Above every screen of the game and its touch overlay: the services draw over whatever the
// game shows, as a vendor's screens do.
constexpr int listOrder = 1100;
// The card is ordered over an open list, and the toast over both.
constexpr int cardOrder = 1150;
constexpr int toastOrder = 1200;

constexpr int rowsPerPage = 6;
// Rows are 200 high at a step of 215, which leaves a gap of 15 between them.
constexpr float rowTop = 330, rowStep = 215, rowHeight = 200, rowWidth = 960;

const Spot closeSpot = Spot::TopRight({48, 100}, {150, 150});

// A page of rows under a title, with a pager at the bottom.
ServiceListScreen& MakeListScreen(ScreenKit& kit, GameObject& ui, const std::string& name,
                                  const std::string& title, bool scoreStatus) {
    // Created hidden, since MakeScreen shows a screen only when asked to.
    Screen& screen = kit.MakeScreen(ui, name + " Screen", listOrder);
    GameObject& root = screen.gameObject();
    // Takes every touch: nothing of the game below reacts while the list is up.
    kit.MakeImage(kit.MakeFill(root, "Backdrop"), "backgrounds/bg_menu.svg", Colour::White(), true);
    // The menu art dimmed, so the rows read well over its planets.
    kit.MakeImage(kit.MakeFill(root, "Backdrop Dim"), "", ScreenKit::Hex(ScreenKit::navy, 0.55f));
    // The button handlers below capture this component by reference. It sits on the same root
    // object that the buttons hang under.
    ServiceListScreen& list = root.AddComponent<ServiceListScreen>();
    list.screen = &screen;

    kit.MakeLabel(root, "Title", Spot::TopCentre(110, {760, 130}), title, ScreenKit::titleSize,
                  true);
    list.summary = &kit.MakeLabel(root, "Summary", Spot::TopCentre(240, {940, 60}), "", 40);
    list.summary->colour = ScreenKit::Hex(ScreenKit::softGrey);
    kit.MakeButton(root, name + " Close Button", Style::Round, closeSpot, "", "ui/icon_close.svg",
                   [&list] { list.Close(); });

    // The page has a fixed set of row objects with blank texts and icons. Each entry stores
    // pointers to a row's parts, so the list can refill the same rows for another page instead of
    // creating new ones.
    for (int r = 0; r < rowsPerPage; r++) {
        GameObject& row =
            kit.MakeObject(root, name + " Row " + std::to_string(r + 1),
                           Spot::TopCentre(rowTop + r * rowStep, {rowWidth, rowHeight}));
        kit.MakeImage(row, "", ScreenKit::Hex(0x16204A, 0.85f));
        ServiceListScreen::Row entry;
        entry.object = &row;
        entry.icon = &kit.MakeImage(
            kit.MakeObject(row, "Icon", {{0, 0.5f}, {0, 0.5f}, {30, 0}, {130, 130}}), "");
        const float textLeft = 170, statusWidth = scoreStatus ? 240 : 180;
        // The title and detail get what the status column leaves: 960 - 170 - 240 - 25 = 525
        // pixels on a score list, 585 on the other.
        const float textWidth = rowWidth - textLeft - statusWidth - 25;
        entry.title = &kit.MakeLabel(
            row, "Title", {{0, 0}, {0, 0}, {textLeft, 28}, {textWidth, 74}}, "", 46, true);
        entry.title->align = TextAlign::Left;
        // The box is only 74 high, so a long title must not break into a second line.
        entry.title->wrap = false;
        entry.detail = &kit.MakeLabel(row, "Detail",
                                      {{0, 0}, {0, 0}, {textLeft, 104}, {textWidth, 70}}, "", 34);
        entry.detail->align = TextAlign::Left;
        entry.detail->wrap = false;
        entry.detail->colour = ScreenKit::Hex(ScreenKit::softGrey);
        // A score is shown large, bold and gold; any other status is small and grey, in a narrower
        // column.
        entry.status =
            &kit.MakeLabel(row, "Status", {{1, 0.5f}, {1, 0.5f}, {-30, 0}, {statusWidth, 160}}, "",
                           scoreStatus ? 60 : 34, scoreStatus);
        entry.status->align = TextAlign::Right;
        entry.status->colour = ScreenKit::Hex(scoreStatus ? ScreenKit::gold : ScreenKit::softGrey);
        list.rows.push_back(entry);
    }

    // This is the middle of the pager, because its parts have a centred pivot. The buttons span
    // 1685 to 1835, below the last row, which ends at 330 + 5 * 215 + 200 = 1605. Changing the row
    // count or step means checking this again.
    const float pagerY = 1760;
    list.previous = &kit.MakeButton(root, name + " Previous Button", Style::Round,
                                    {{0.5f, 0}, {0.5f, 0.5f}, {-270, pagerY}, {150, 150}}, "",
                                    "ui/icon_left.svg", [&list] { list.Turn(-1); });
    list.next = &kit.MakeButton(root, name + " Next Button", Style::Round,
                                {{0.5f, 0}, {0.5f, 0.5f}, {270, pagerY}, {150, 150}}, "",
                                "ui/icon_right.svg", [&list] { list.Turn(+1); });
    list.pageText = &kit.MakeLabel(root, "Page", {{0.5f, 0}, {0.5f, 0.5f}, {0, pagerY}, {300, 80}},
                                   "1 / 1", ScreenKit::bodySize, true);
    return list;
}

LocalVideoAds& MakeVideoCard(Scene& scene, ScreenKit& kit, GameObject& ui, GameObject& managers) {
    // The component lives under the managers and the card under the UI, so hiding the card's
    // screen does not touch the object that runs the video.
    LocalVideoAds& ads = scene.Create("LocalVideoAds", &managers).AddComponent<LocalVideoAds>();
    Screen& card = kit.MakeScreen(ui, "Video Card Screen", cardOrder);
    ads.card = &card;
    GameObject& root = card.gameObject();
    // Takes every touch but the close button's: the play field below never gets one. Opaque, so
    // the menu's title does not read through the card's own text.
    kit.MakeImage(kit.MakeFill(root, "Video Backdrop"), "", ScreenKit::Hex(ScreenKit::navy), true);
    kit.MakeLabel(root, "Video Tag", Spot::TopLeft({48, 120}, {400, 70}), "video.tag", 40).colour =
        ScreenKit::Hex(ScreenKit::softGrey);
    kit.MakeButton(root, "Video Close Button", Style::Round, closeSpot, "", "ui/icon_close.svg",
                   [&ads] { ads.Close(); });

    kit.MakeImage(kit.MakeObject(root, "Video Picture", Spot::Centre({0, -330}, {420, 420})),
                  "ui/icon_video.svg");
    kit.MakeLabel(root, "Video Title", Spot::Centre({0, 0}, {940, 130}), "video.title", 80, true);
    kit.MakeLabel(root, "Video Text", Spot::Centre({0, 110}, {900, 70}), "video.text").colour =
        ScreenKit::Hex(ScreenKit::softGrey);
    ads.countdown =
        &kit.MakeLabel(root, "Video Countdown", Spot::Centre({0, 250}, {700, 100}),
                       Strings::Count("video.countdown", 5), ScreenKit::scoreSize, true);
    ads.countdown->colour = ScreenKit::Hex(ScreenKit::gold);

    constexpr float barWidth = 720;
    GameObject& bar =
        kit.MakeObject(root, "Video Progress", Spot::Centre({0, 380}, {barWidth, 28}));
    kit.MakeImage(bar, "", ScreenKit::Hex(0x2A335C));
    // Starts with no width and is anchored and pivoted at its left edge, so widening it makes the
    // bar grow to the right only.
    GameObject& fill =
        kit.MakeObject(bar, "Video Progress Fill", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 28}});
    kit.MakeImage(fill, "", ScreenKit::Hex(ScreenKit::gold));
    ads.progressFill = &fill;
    // The width of a full bar; it must equal the track's, or the fill would end short of the track
    // or run past it.
    ads.progressWidth = barWidth;
    kit.MakeLabel(root, "Video Hint", Spot::BottomCentre(160, {900, 70}), "video.hint", 40).colour =
        ScreenKit::Hex(ScreenKit::softGrey);
    return ads;
}

UnlockToast& MakeToast(ScreenKit& kit, GameObject& ui, GameObject& managers, Scene& scene) {
    // Made before its banner, because the banner's starting position is read from the component's
    // hiddenY.
    UnlockToast& toast = scene.Create("UnlockToast", &managers).AddComponent<UnlockToast>();
    Screen& screen = kit.MakeScreen(ui, "Unlock Toast Screen", toastOrder);
    toast.screen = &screen;
    // Nothing on it takes touches: play goes on under the banner.
    GameObject& banner = kit.MakeObject(screen.gameObject(), "Unlock Banner",
                                        {{0.5f, 0}, {0.5f, 0}, {0, toast.hiddenY}, {900, 200}});
    kit.MakeImage(banner, "ui/toast.svg");
    kit.MakeImage(kit.MakeObject(banner, "Trophy", {{0, 0.5f}, {0, 0.5f}, {40, 0}, {130, 130}}),
                  "ui/icon_trophy.svg");
    // The texts start at 200, which is 30 past the trophy's right edge at 40 + 130 = 170, and end
    // at 860 on a banner 900 wide.
    Label& caption = kit.MakeLabel(banner, "Unlock Caption", {{0, 0}, {0, 0}, {200, 30}, {660, 60}},
                                   "toast.caption", 40);
    caption.colour = ScreenKit::Hex(ScreenKit::gold);
    caption.align = TextAlign::Left;
    toast.title = &kit.MakeLabel(banner, "Unlock Title", {{0, 0}, {0, 0}, {200, 92}, {660, 80}}, "",
                                 54, true);
    toast.title->wrap = false;
    toast.title->align = TextAlign::Left;
    toast.banner = &banner;
    // The hold sits on the toast's own object and needs this pointer to know which toast it acts
    // on.
    toast.gameObject().AddComponent<RunToastHold>().toast = &toast;
    return toast;
}
}  // namespace

APICaller& ServicesScene::MakeBridge(Scene& scene, GameObject& managers,
                                     const std::string& gameId) {
    // Kept apart from Build so that the bridge can exist before the screens do: Screens::Build
    // looks for an APICaller under the managers and hands it to the buttons that need one.
    APICaller& bridge = scene.Create("APICaller", &managers).AddComponent<APICaller>();
    bridge.gameId = gameId;
    return bridge;
}

ServicesSceneRefs ServicesScene::Build(Scene& scene, GameObject& ui, GameObject& managers,
                                       APICaller& bridge, const RunScreens& run,
                                       const std::vector<std::shared_ptr<LevelInfo>>& levels,
                                       const std::vector<StatisticCheckData>& checks) {
    // The kit is only needed while building. None of the handlers capture it, so it can go when
    // Build returns.
    ScreenKit kit(scene);
    ServicesSceneRefs refs;

    LocalGameServices& services =
        scene.Create("LocalGameServices", &managers).AddComponent<LocalGameServices>();
    // Achievements keep the order of the checks, and each one carries the id of its check.
    for (const StatisticCheckData& check : checks)
        services.achievements.push_back({check.id, check.title, check.description});
    for (const auto& level : levels)
        if (level) {
            // A null level is skipped for both lists, so the boards added here and the bridge's
            // levels stay in the same order.
            services.leaderboards.push_back({level->id, level->name});
            // The bridge gets a bare pointer that does not keep the level alive; the caller's
            // shared pointers must outlast its use.
            bridge.levels.push_back(level.get());
        }
    services.unlockedIcon = Sprite::Get("ui/icon_trophy.svg");
    services.lockedIcon = Sprite::Get("ui/icon_lock.svg");
    services.boardIcon = Sprite::Get("ui/icon_leaderboard.svg");
    // The last argument picks the status column: false for a short text here, true for the score
    // on the leaderboards.
    services.achievementsScreen =
        &MakeListScreen(kit, ui, "Achievements", "achievements.title", false);
    services.leaderboardsScreen =
        &MakeListScreen(kit, ui, "Leaderboards", "leaderboards.title", true);
    services.toast = &MakeToast(kit, ui, managers, scene);

    LocalVideoAds& ads = MakeVideoCard(scene, kit, ui, managers);
    // The game's own pause holds a run still under the card, and is undone before the
    // result arrives, so a revive never meets a paused game.
    auto pausedByCard = std::make_shared<bool>(false);
    // The handler runs long after Build returns, so it copies run and shares the flag through a
    // pointer, which lets the closing call see what the opening call did. The scene is captured by
    // reference and must outlive the ads.
    ads.onCard = [&scene, run, pausedByCard](bool up) {
        if (!run.pauser) return;
        if (up) {
            // Only a run that is really moving gets paused. With the end screen up, or with time
            // already stopped by a pause, running stays false, so closing the card will not resume
            // something the card did not stop.
            const bool running = run.inGame && run.inGame->Shown() &&
                                 !(run.end && run.end->Shown()) && scene.time.timeScale > 0;
            if (running) run.pauser->PauseToggle();
            *pausedByCard = running;
        } else if (std::exchange(*pausedByCard, false) && scene.time.timeScale <= 0) {
            // PauseToggle flips the state, so it must be called only to undo the card's own pause.
            // The exchange clears the flag, so a second close does nothing, and the time check
            // avoids pausing a run that has been resumed in the meantime.
            run.pauser->PauseToggle();
        }
    };

    bridge.videoAds = &ads;
    // The local services are the starting choice; GoOnline may replace this pointer later.
    bridge.gameServices = &services;
    refs.videoAds = &ads;
    refs.gameServices = &services;
    refs.achievementsScreen = services.achievementsScreen;
    refs.leaderboardsScreen = services.leaderboardsScreen;
    return refs;
}

OnlineGameServices& ServicesScene::GoOnline(Scene& scene, APICaller& bridge,
                                            LocalGameServices& local, const std::string& server) {
    // Build put the local services under the managers, so their parent is where the online
    // component belongs too.
    GameObject* managers = local.gameObject().Parent();
    OnlineGameServices& online =
        scene.Create("OnlineGameServices", managers).AddComponent<OnlineGameServices>();
    // The local services are kept, not replaced: the online component refers to them, so they must
    // not be destroyed after the switch.
    online.local = &local;
    online.serverUrl = server;
    // From here the bridge talks to the online services. The references Build returned still name
    // the local ones, and calling Build later would point the bridge back at a local component.
    bridge.gameServices = &online;
    return online;
}
