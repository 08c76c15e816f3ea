#pragma once

#include "view/hud/hud_panel.h"

#include <string>

namespace Velkor {

class GameManagerView;

// The two sides' scores of a team mode.
class TeamScoreUI : public HudPanel {
public:
    HudText teamBlueScore, teamRedScore;
    GameManagerView* gameManager = nullptr;

    void Awake() override;
    // Each side whose shown score is out of date takes the new one with a punch.
    void UpdateScore();
};

// The soccer mode's panel: the scores and a banner per goal.
class TeamSoccerUI : public TeamScoreUI {
public:
    HudPart redGoal, blueGoal;
};

// The timed mode's panel: the scores, the time left and the sudden-death cue.
class DodgeBallUI : public TeamScoreUI {
public:
    HudText remainTime;
    HudPart suddenDeathCue;

    void Update() override;
    // The panel's animation triggers; "SuddenDeath" brings up the cue.
    void SetTrigger(const std::string& trigger);
};

// "{0}:{1:D2}" of the whole seconds left (65 s read 1:05); a spent timer reads 0:00.
std::string RemainTimeText(float seconds);

}  // namespace Velkor
