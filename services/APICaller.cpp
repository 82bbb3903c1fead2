#include "services/APICaller.h"

// Until the video-ads provider is wired in, every revive video counts as watched to its end.
void APICaller::ReviveAd() { OnReviveAd.Raise(); }

void APICaller::Rate() { OnRate.Raise(); }
