#pragma once

#include <string>

class AudioClip;

// The game's sounds, each decoded once for the whole process and kept until it ends, so that
// a clip handed out stays valid for every scene.
class ClipCache {
  public:
    // The clip of a WAV file, named `name`. Null when the file is missing or broken: that is
    // reported on the log once per file, and a missing clip plays nothing.
    static const AudioClip* Load(const std::string& path, const std::string& name);
    // The same for a long piece of music, decoded only when it first plays (see
    // AudioClip::OnFirstUse). A missing file is null at once, unless the page fetches it after
    // the start (WebPage::ArrivesLater); one that cannot be decoded is told when it first plays.
    static const AudioClip* LoadOnFirstUse(const std::string& path, const std::string& name);
};
