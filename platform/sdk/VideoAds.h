#pragma once

#include <functional>
#include <string>

// How a rewarded video ended; only Finished earns the reward.
enum class ShowResult { Failed, Skipped, Finished };

const char* ShowResultName(ShowResult result);

struct ShowOptions {
    // Called once when the video is over, on the main thread through the task scheduler,
    // never from inside Show.
    std::function<void(ShowResult)> resultCallback;
};

// A rewarded-video service, shaped like the vendors' SDKs so that one of them can take the
// place of the local provider without the game noticing.
class VideoAds {
  public:
    virtual ~VideoAds() = default;

    // Once, before the first Show; the game identifier is issued by the ads service.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // An empty placement leaves the choice of placement to the service.
    virtual void Show(const std::string& placementId, ShowOptions options) = 0;
};
