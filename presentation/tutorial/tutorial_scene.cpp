/*
 * Lays the tutorial over a match view that already exists, and hands its pieces to one
 * TutorialManager that moves the lesson on. Things to fly to or hit are trigger spheres with a
 * TutorialTarget; their onReached callbacks first play the object's own effect, then tell the
 * manager to advance or count. Panels and the skip button hang under the view's UI layer, while
 * the arena objects hang under a "Tutorial" root that stays inactive until the wiring is done.
 * Rewards, the name dialog and scene changes reach the manager as callbacks, and waits for a
 * window run as tasks owned by that root.
 */
#include "presentation/tutorial/tutorial_scene.h"

#include "controls/aim_assist.h"
#include "controls/input_manager.h"
#include "core/startup/bootstrap.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_layer.h"
#include "match/arena/game_layers.h"
#include "match/game_manager.h"
#include "presentation/match/presentation.h"
#include "screens/dialogs/name_input_dialog.h"
#include "screens/kit/owned_task.h"
#include "screens/kit/widgets.h"
#include "screens/match/match_menu.h"
#include "screens/result/reward_ui.h"
#include "tutorial/tutorial_guide_line.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_target.h"
#include "view/hud/game_ui.h"
#include "view/look/palette.h"
#include "view/look/ship_models.h"
#include "view/look/view_assets.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <memory>

namespace Velkor {
namespace {

namespace ui = engine::ui;

// Where things lie on the arena: the person starts at x = -30 facing the ball in the middle; the
// practice ship waits off to one side, clear of the opponent's start at x = 30.
constexpr glm::vec3 kBallStart{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kPracticeShip{22.0f, 0.0f, -12.0f};
// Used for both the white ring and the trigger, so the two stay the same size. With the ball at x
// = 0 the trigger's near edge lies at x = -4.
constexpr float kBallTargetRadius = 4.0f;
constexpr float kShipTargetRadius = 3.0f;
// The side lessons a scene binding may open: scraps near the person's start, three more ships.
constexpr glm::vec3 kScraps[] = {{-20.0f, 0.0f, 10.0f}, {-12.0f, 0.0f, -8.0f}, {-24.0f, 0.0f, -16.0f}};
constexpr glm::vec3 kMoreShips[] = {{18.0f, 0.0f, 14.0f}, {30.0f, 0.0f, -2.0f}, {14.0f, 0.0f, -18.0f}};
constexpr float kScrapRadius = 2.5f;

// The position is local to the parent, so a zero offset centres the trigger on it. The tag says
// what the target is meant for: the player for the ball's place and the scraps, the ball for
// practice ships.
TutorialTarget* MakeTarget(engine::GameObject* parent, const char* name, glm::vec3 at, float radius, const char* tag) {
    auto* object = engine::GameObject::Create(name, parent);
    object->transform().SetLocalPosition(at);
    auto* trigger = object->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(radius);
    trigger->SetIsTrigger(true);
    auto* target = object->AddComponent<TutorialTarget>();
    target->targetTag = tag;
    return target;
}

// A ring on the floor: where the ball waits.
engine::GameObject* MakeMarker(engine::GameObject* parent, const char* name, glm::vec3 at, float radius, glm::vec4 colour) {
    auto* object = engine::GameObject::Create(name, parent);
    object->transform().SetLocalPosition(at);
    auto& assets = ViewAssets::Get();
    auto* ring = engine::GameObject::Create("Ring", object);
    // The ring is a child so that its lift off the floor and its scale leave the marker object
    // itself unscaled at the given position.
    ring->transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    ring->transform().SetLocalScale(glm::vec3(radius));
    ring->AddComponent<engine::MeshRenderer>(assets.ring, assets.glow)->tint = colour;
    return object;
}

// `hull` is what goes when the ball hits it.
engine::GameObject* MakePracticeShip(engine::GameObject* parent, glm::vec3 at, GameManagerView& view, engine::GameObject*& hullOut) {
    // The ship object stays unscaled and unturned, and only the hull below it is. A target added
    // to the ship is therefore a sibling of the hull: its radius is not multiplied by 1.7, and it
    // does not depend on the hull being there.
    auto* ship = engine::GameObject::Create("PracticeShip", parent);
    ship->transform().SetLocalPosition(at);
    auto& assets = ViewAssets::Get();
    auto* hull = engine::GameObject::Create("Hull", ship);
    hull->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    hull->transform().SetLocalEulerAngles({0.0f, 270.0f, 0.0f});
    hull->transform().SetLocalScale(glm::vec3(1.7f));
    auto mesh = std::make_shared<engine::MeshData>(MakeShip(CharacterId::Fighter, Palette::CharacterColor(CharacterId::Fighter), Palette::Red));
    hull->AddComponent<engine::MeshRenderer>(mesh, assets.lit);
    // The marker goes with the hull when the ship is hit.
    auto* ring = engine::GameObject::Create("Marker", hull);
    // The hull's transform applies to this offset as well: 0.4 + 1.7 * -0.2 = 0.06, just above the
    // ship's origin.
    ring->transform().SetLocalPosition({0.0f, -0.2f, 0.0f});
    // Divides out the hull's scale, so the ring ends up at kShipTargetRadius: 3 / 1.7 is about
    // 1.76, and times 1.7 that is 3 again. Change the hull's scale and this divisor together.
    ring->transform().SetLocalScale(glm::vec3(kShipTargetRadius / 1.7f));
    ring->AddComponent<engine::MeshRenderer>(assets.ring, assets.glow)->tint = Palette::Red;
    ship->AddComponent<TutorialShip>()->gameManagerView = &view;
    // Keys aim the practice shot at it as they would at an enemy.
    hull->AddComponent<AimAssistTarget>();
    hullOut = hull;
    return ship;
}

// Waits for a window the person closes, then goes on; a wait the scene's end cuts off goes no further.
engine::Task<void> ShowRewardsThen(RewardUI* rewards, ItemList items, std::function<void()> closed) {
    // The items and the callback are parameters by value, so the coroutine keeps its own copies
    // while it is suspended and the caller's references may end.
    try {
        co_await rewards->Show(std::move(items));
    } catch (const engine::TaskCancelled&) {
        co_return;
    }
    // Called outside the try block, so a cancellation thrown by the callback itself is not
    // swallowed here.
    closed();
}

// Follows the same pattern as ShowRewardsThen: the callback runs after a normal close and not
// after a cancelled wait.
engine::Task<void> AskNameThen(NameInputDialog* dialog, std::function<void()> closed) {
    try {
        co_await dialog->Show();
    } catch (const engine::TaskCancelled&) {
        co_return;
    }
    closed();
}

// The tutorial's ends meet the screens between matches: the reward window, the name dialog and
// the main menu after it.
void BindTutorialScreens(TutorialManager& tutorial, engine::GameObject* owner) {
    tutorial.showRewards = [owner](const ItemList& items, std::function<void()> closed) {
        auto* rewards = RewardUI::Instance();
        // Without the window the tutorial goes on at once instead of waiting for a close that
        // cannot come.
        if (!rewards) return closed();
        // The lambda borrows its locals by reference, so it has to be called before StartOwned
        // returns; the task it creates holds its own copies.
        StartOwned(owner, [&] { return ShowRewardsThen(rewards, items, std::move(closed)); });
    };
    tutorial.askName = [owner](std::function<void()> closed) {
        auto* dialog = NameInputDialog::Instance();
        if (!dialog) return closed();
        StartOwned(owner, [&] { return AskNameThen(dialog, std::move(closed)); });
    };
    tutorial.loadScene = [](const std::string& scene) {
        if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene(scene);
    };
}

// Shared by the panel's button and the match menu. A press after the tutorial is gone, or once it
// has reached End, does nothing.
void Skip(const engine::Ref<TutorialManager>& tutorial) {
    if (tutorial && tutorial->currentStep() != TutorialStep::End) tutorial->OnClickSkip();
}

// The back key and a controller's Start open the match's menu here too, its leave the skip.
void OfferTheWayOutInTheMenu(GameManagerView& view, const engine::Ref<TutorialManager>& tutorial) {
    auto* menu = view.gameObject().GetComponentInChildren<MatchMenu>(true);
    if (!menu) return;
    // Both lambdas test the reference when they are called, since the menu belongs to the view and
    // not to the tutorial's root. The first reads skipButton.shown afresh each time, so the menu
    // follows the button's current state.
    menu->SetOwnWayOut({"Skip tutorial", [tutorial] { return tutorial && tutorial->skipButton.shown; }, [tutorial] { Skip(tutorial); }});
}

}  // namespace

TutorialManager* BuildTutorialScene(GameManagerView& view, const Presentation& p) {
    auto* match = GameManager::Instance();
    if (match) match->scriptedStart = true;
    GameUI* hud = view.gameUI ? view.gameUI.get() : nullptr;
    ui::UiLayer* layer = view.gameObject().GetComponentInChildren<ui::UiLayer>(true);
    ui::Widget* uiParent = layer ? layer->widget() : nullptr;

    auto* root = engine::GameObject::Create("Tutorial");
    // Held inactive until the last step below, so the components added under it do not become
    // active with fields and callbacks still unset. New wiring belongs before the final
    // SetActive(true).
    root->SetActive(false);
    auto* tutorial = root->AddComponent<TutorialManager>();
    tutorial->gameManager = match;
    tutorial->gameManagerView = &view;
    tutorial->gameUI = hud;
    tutorial->inputManager = view.gameObject().GetComponentInChildren<InputManager>(true);
    tutorial->sound = p.sound;
    // The device in use now decides the wording of the panels; the presentation's input type
    // stands in when the view has no input manager.
    const InputType inputType = tutorial->inputManager ? tutorial->inputManager->CurrentInputType() : p.inputType;

    Kit::Responsive* panels = nullptr;
    if (uiParent) {
        panels = &uiParent->Add<Kit::Responsive>("tutorial", nullptr);
        panels->rect = ui::RectTransform::Stretch();
    }
    // The callbacks below capture this reference and check it before use, because widgets under
    // the view's UI layer are not children of the tutorial's root.
    engine::Ref<TutorialManager> self(tutorial);
    BindTutorialScreens(*tutorial, root);
    // Only Welcome and Ready lead on from here; a report for another step is ignored, as those
    // steps advance by what happens in the arena or elsewhere.
    tutorial->stepMap = MakeTutorialPanels(panels, inputType, [self](TutorialStep step) {
        if (!self) return;
        if (step == TutorialStep::Welcome) self->Welcome2();
        else if (step == TutorialStep::Ready) self->CountDown();
    });
    if (panels) {
        auto& skip = panels->Add<ui::Button>("skip", "Skip tutorial");
        skip.AsSecondary();
        tutorial->skipButton = {&skip, true};
        skip.onClick.Subscribe([self] { Skip(self); });
        // The skip button and the panels are placed from one TutorialTopFor result, so they are
        // laid out for the same size. The step map is read through the manager at call time and
        // has to be filled before this is set. The button is captured by address, not copied.
        panels->SetArrangeToSize([self, skip = &skip](glm::vec2 size) {
            if (!self) return;
            const TutorialTop top = TutorialTopFor(size);
            skip->rect = top.skip;
            PlaceTutorialPanels(self->stepMap, top.panelTop);
        });
    }
    // Done outside the branch above, so the menu is set up even when there is no UI layer for the
    // panels.
    OfferTheWayOutInTheMenu(view, self);

    // The ball's start, with the target the ship flies to and the marker it sees.
    tutorial->ballIndicator = MakeMarker(root, "BallIndicator", kBallStart, kBallTargetRadius, Palette::White);
    tutorial->ballTarget = MakeTarget(root, "BallTarget", kBallStart, kBallTargetRadius, GameTags::Player);
    tutorial->ballTarget->indicator = tutorial->ballIndicator;
    auto* ballDecoration = tutorial->ballIndicator->AddComponent<TutorialBall>();
    ballDecoration->sound = p.sound;
    // The ball's effect comes before the step change. Each reference is tested on its own, so
    // losing the decoration does not stop the lesson.
    tutorial->ballTarget->onReached.push_back([self, ballDecoration = engine::Ref<TutorialBall>(ballDecoration)] {
        if (ballDecoration) ballDecoration->OnReached();
        if (self) self->ShootCapture1();
    });

    // A practice ship blows up when the ball hits it, and counts.
    auto practiceShip = [&](engine::GameObject* parent, glm::vec3 at) {
        engine::GameObject* hull = nullptr;
        auto* ship = MakePracticeShip(parent, at, view, hull);
        // Parented to the ship with no offset, so the trigger shares the ship's centre and has the
        // same radius as its red ring.
        auto* target = MakeTarget(ship, "ShipTarget", glm::vec3(0.0f), kShipTargetRadius, GameTags::Ball);
        target->indicator = hull;
        // The single ship and the three further ones report to the same IncDestroyedShip, so the
        // manager sees one running count whichever was hit.
        target->onReached.push_back([self, look = engine::Ref<TutorialShip>(ship->GetComponent<TutorialShip>())] {
            if (look) look->onReach();
            if (self) self->IncDestroyedShip();
        });
        return target;
    };
    tutorial->enemyTarget = practiceShip(root, kPracticeShip);
    // The target's parent is the whole ship, so switching this object covers the hull and the
    // trigger together.
    tutorial->enemyObject = &tutorial->enemyTarget->transform().parent()->gameObject();
    tutorial->enemyObject2 = engine::GameObject::Create("MorePracticeShips", root);
    // The returned targets are not kept; these ships are handled as a group through their parent,
    // enemyObject2.
    for (glm::vec3 at : kMoreShips) practiceShip(tutorial->enemyObject2, at);

    tutorial->scrapObject = engine::GameObject::Create("Scraps", root);
    for (glm::vec3 at : kScraps) {
        auto* target = MakeTarget(tutorial->scrapObject, "Scrap", at, kScrapRadius, GameTags::Player);
        auto* bolts = engine::GameObject::Create("Bolts", &target->gameObject());
        bolts->transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
        // A quarter turn about x stands the flat bolt on edge: its thin side, 0.3 along y, ends up
        // along z.
        bolts->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        auto* bolt = engine::GameObject::Create("Bolt", bolts);
        bolt->transform().SetLocalScale(glm::vec3(0.9f, 0.3f, 0.9f));
        bolt->AddComponent<engine::MeshRenderer>(ViewAssets::Get().cube, ViewAssets::Get().lit)->tint = Palette::Bolt;
        // No indicator: the bolts themselves fly into the ship, then the pick-up goes.
        target->destorySelfAfter = 1.0f;
        auto* scrap = target->gameObject().AddComponent<TutorialScraps>();
        scrap->boltParent = bolts;
        scrap->sound = p.sound;
        // Looks up the ship's position at each call, so the bolts can follow a moving ship. Until
        // there is a player view, or once the view is gone, it answers with the scrap's own
        // position, taken now.
        scrap->ship = [v = engine::Ref<GameManagerView>(&view), at = target->transform().position()] {
            return v && v->userPlayerView ? v->userPlayerView->transform().position() : at;
        };
        target->onReached.push_back([self, scrap = engine::Ref<TutorialScraps>(scrap)] {
            if (scrap) scrap->OnReached();
            if (self) self->IncCollectedScraps();
        });
        tutorial->scrapTargets.emplace_back(target);
    }

    auto* guide = engine::GameObject::Create("GuideLine", root);
    auto* line = guide->AddComponent<engine::LineRenderer>(ViewAssets::Get().glow);
    line->startWidth = line->endWidth = 0.6f;
    // Sits on the same object as the LineRenderer added just before it, which gets a material and
    // a width here but no points.
    tutorial->tutorialTargetGuide = guide->AddComponent<TutorialTargetGuideLine>();
    root->SetActive(true);
    return tutorial;
}

}  // namespace Velkor
