/*
 * Keeps the score texts and the countdown of the match panels current. Scores are rewritten and
 * animated only when they differ from what is shown, while the remaining time is rewritten on each
 * update. Both are left alone while no game manager is set.
 */
#include "view/hud/team_score_ui.h"

#include "engine/ui/widget.h"
#include "view/match/game_manager_view.h"

#include <algorithm>
#include <cstdio>

namespace Velkor {
namespace {

void ShowScore(HudText& text, int score) {
    std::string value = std::to_string(score);
    // The shown text is itself the record of the last score, so repeated calls with the same score
    // don't replay the punch.
    if (text.text == value) return;
    text.Set(std::move(value));
    text.Punch();
}

}  // namespace

void TeamScoreUI::Awake() {
    HudPanel::Awake();
    teamBlueScore.Set("0");
    teamRedScore.Set("0");
}

void TeamScoreUI::UpdateScore() {
    if (!gameManager) return;
    ShowScore(teamBlueScore, gameManager->teamBlueScore);
    ShowScore(teamRedScore, gameManager->teamRedScore);
}

void DodgeBallUI::Update() {
    if (gameManager) remainTime.Set(RemainTimeText(gameManager->remainTime));
}

void DodgeBallUI::SetTrigger(const std::string& trigger) {
    if (trigger != "SuddenDeath") return;
    suddenDeathCue.SetActive(true);
    if (suddenDeathCue.widget) suddenDeathCue.widget->Punch(0.3f, 0.6f);
}

std::string RemainTimeText(float seconds) {
    // Truncated to whole seconds; the timer runs on below zero once it is spent.
    const int s = std::max(0, static_cast<int>(seconds));
    // Even the largest int gives only 35791394:07, which fits.
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

}  // namespace Velkor
