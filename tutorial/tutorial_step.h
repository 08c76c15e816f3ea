#pragma once

#include "engine/util/enum_names.h"

#include <string>
#include <vector>

namespace Velkor {

// The tutorial's steps, in the order their values were first given (not the order they are played).
VELKOR_ENUM(TutorialStep, Intro = 0, Welcome = 1, CollectScraps1 = 2, CollectScraps2 = 3, ScrapCollected = 4, ShootMove = 5,
            ShootRelease = 6, Ready = 7, CountDown = 8, Play = 9, AskName = 10, ShootCapture1 = 11, ShootCapture2 = 12,
            ShootReleaseTryAgain = 13, ShootEnemy2 = 14, PlayEnemyCapture = 15, PlayWatchOut = 16, Completed = 17,
            End = 18, Welcome2 = 19, PlayMove = 20, PlayShoot = 21)

// "funnel_tutorial_" and the step's name in lower case.
std::string TutorialFunnelEvent(TutorialStep step);
// What a skip reports as passed, in order: every step of the main sequence up to `Completed`.
const std::vector<TutorialStep>& SkippedFunnelSteps();

}  // namespace Velkor
