#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataFault.h"

class Scene;
class GameObject;
class Screen;
class APICaller;
class TimePauser;
class LevelInfo;
class LocalVideoAds;
class LocalGameServices;
class ServiceListScreen;
class StatisticCheckData;
class OnlineGameServices;

// What the services' builder hands back.
struct ServicesSceneRefs {
    LocalVideoAds* videoAds = nullptr;
    LocalGameServices* gameServices = nullptr;
    ServiceListScreen* achievementsScreen = nullptr;
    ServiceListScreen* leaderboardsScreen = nullptr;
};

// The services part of the scene: the bridge and the local providers with
// their screens (the video card, the achievements and leaderboards screens, the unlock
// banner), all above every screen of the game.
class ServicesScene {
  public:
    // The bridge, before the screens whose buttons call it.
    static APICaller& MakeBridge(Scene& scene, GameObject& managers, const std::string& gameId);

    // What the card needs to hold a run still while it is up.
    struct RunScreens {
        TimePauser* pauser = nullptr;
        Screen* inGame = nullptr;
        Screen* end = nullptr;
    };
    // The providers and their screens, handed to the bridge. The achievements screen lists
    // `checks` (their titles and descriptions), the leaderboards screen the levels' boards.
    static ServicesSceneRefs Build(Scene& scene, GameObject& ui, GameObject& managers,
                                   APICaller& bridge, const RunScreens& run,
                                   const std::vector<std::shared_ptr<LevelInfo>>& levels,
                                   const std::vector<StatisticCheckData>& checks);
    // The online provider at `server` in the local one's place for the bridge; the local
    // one still answers every call (see OnlineGameServices).
    static OnlineGameServices& GoOnline(Scene& scene, APICaller& bridge, LocalGameServices& local,
                                        const std::string& server);
};
