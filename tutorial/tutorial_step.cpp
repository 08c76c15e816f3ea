/*
 * Supplies the event name for a step and the list of steps to report on a skip.
 */
#include "tutorial/tutorial_step.h"

#include "core/util/string_extensions.h"

namespace Velkor {

std::string TutorialFunnelEvent(TutorialStep step) { return "funnel_tutorial_" + ToLowerAscii(engine::EnumToString(step)); }

const std::vector<TutorialStep>& SkippedFunnelSteps() {
    using S = TutorialStep;
    // Listed in playing order, not by value: ShootCapture1 (11) comes before ShootRelease (6).
    // Built on the first call, and the returned reference stays valid afterwards.
    static const std::vector<TutorialStep> steps{S::Welcome, S::Welcome2, S::CollectScraps1, S::CollectScraps2,
                                                 S::ScrapCollected, S::ShootMove, S::ShootCapture1, S::ShootCapture2,
                                                 S::ShootRelease, S::ShootEnemy2, S::Ready, S::CountDown,
                                                 S::PlayMove, S::PlayShoot, S::Play, S::Completed};
    return steps;
}

}  // namespace Velkor
