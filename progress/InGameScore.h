#pragma once

#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// The run's score and the level's high score.
class InGameScore : public Behaviour<InGameScore> {
  public:
    static inline Event<InGameScore, int> OnGetScore{"InGameScore.OnGetScore"};
    static inline Event<InGameScore> OnNewHighscore{"InGameScore.OnNewHighscore"};
    static inline Event<InGameScore, std::string> OnNewHighscoreName{
        "InGameScore.OnNewHighscoreName"};
};
