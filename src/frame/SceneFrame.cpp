/*
 * Assembles the cameras and UI roots a scene controller works with, and registers the scene-change
 * scene. AttachSceneController fills the controller's camera and panel fields while its root is
 * still detached, then tags the root and hands it to the scene. RegisterFrameScenes registers the
 * frame's resources and rewrites the world's build list.
 */
#include "frame/SceneFrame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/UiRoot.h"
#include "frame/GameBasic.h"
#include "frame/GameToChange.h"
#include "frame/FrameResources.h"

namespace {

engine::Camera* AddGameCamera(engine::Scene& scene, std::string name, bool enabled) {
    engine::Node* node = scene.CreateNode(std::move(name));
    node->SetLocalPosition({0, 0, -10});
    auto* camera = node->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    // Below the UI roots' depths of 10 to 12.
    camera->depth = -1;
    camera->SetEnabled(enabled);
    return camera;
}

// Returns the root's camera and stores the new panel through the reference, which lets the caller
// fill two controller fields in one call.
engine::Camera* AddUiRoot(engine::Scene& scene, std::string name, float depth, std::string_view layer,
                          widgets::Panel*& panel) {
    engine::Node* root = scene.AddRoot(widgets::MakeUiRoot(std::move(name), depth, layer));
    panel = root->AddComponent<widgets::Panel>();
    return root->GetComponent<widgets::UiRoot>()->GetCamera();
}

}  // namespace

engine::Node* AttachSceneController(engine::Scene& scene, std::unique_ptr<engine::Node> controllerRoot) {
    GameBasic* controller = controllerRoot ? controllerRoot->GetComponent<GameBasic>() : nullptr;
    // Checked before anything is created, so a failed call leaves the scene without stray cameras;
    // the rejected root is destroyed with its unique_ptr.
    if (!controller) {
        engine::LogError("scene \"{}\": the controller root carries no scene controller", scene.Name());
        return nullptr;
    }
    controller->m_camera2d = AddGameCamera(scene, "Main Camera", true);
    controller->m_camera2dDummy = AddGameCamera(scene, "Camera2dDummy", false);
    controller->m_camera[0] = AddUiRoot(scene, "UIBack", 10, "UIBack", controller->panelBack);
    controller->m_camera[1] = AddUiRoot(scene, "UI Root", 11, "UI", controller->panelNorm);
    controller->m_camera[2] = AddUiRoot(scene, "UIFore", 12, "UIFore", controller->panelFore);
    controllerRoot->SetTag("GameState");
    // Attached last, so the controller enters the scene with its cameras, panels and tag in place.
    // The raw controller pointer stays valid as ownership moves.
    return scene.AddRoot(std::move(controllerRoot));
}

void RegisterFrameScenes(engine::World& world) {
    RegisterFrameResources();
    world.RegisterScene("GameToChange", [](engine::Scene& scene, engine::World&) {
        scene.CreateNode("GameToChange")->AddComponent<GameToChange>();
    });
    std::vector<std::string> list = world.BuildList();
    // Erasing first leaves exactly one entry, also after a repeated call: {A, GameToChange, B}
    // becomes {GameToChange, A, B}. In a list without it, the other scenes move up one index.
    std::erase(list, std::string("GameToChange"));
    list.insert(list.begin(), "GameToChange");
    world.SetBuildList(std::move(list));
}
