/*
 * Builds the start-up and lobby scenes in code and registers them with the world. Each builder
 * makes a root node with its controller, sets the state and music, and hands the root to
 * AttachSceneController. The title is built as a separate tree whose widgets the GameLogo
 * controller points to, and it joins the scene only after the controller is attached.
 * RegisterMainRoadScenes also registers the screens and fixes the order of the build list.
 */
#include "frame/GameScenes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "frame/GameLobby.h"
#include "frame/GameLogo.h"
#include "frame/SceneFrame.h"
#include "frame/LobbyScreens.h"
#include "frame/ObjectShake.h"
#include "frame/ScreenBuild.h"

namespace {

// Music plays by name and length; a clip listed in the sound folder keeps its length there.
GameDefine::SoundClip MusicClip(engine::World& world, std::string_view name) {
    for (auto& clip : engine::LoadAudioClips(world.GetResources(), "Sound"))
        if (clip->name == name) return clip;
    // Without a clip of that name a new one is made with length 120, so the scene still gets a
    // clip to play.
    return engine::MakeAudioClip(std::string(name), 120);
}

// The title's widgets, detached; the scene puts them under its normal UI camera.
std::unique_ptr<engine::Node> BuildTitle(GameLogo& logo) {
    auto title = BuildScreenRoot("Title", "UI", 0);
    title->SetActive(true);
    widgets::Label* name = BuildLabel(*title, "GameName", {900, 160}, 1, {0, 450, 0}, "GameTitle");
    name->fontSize = 72;
    logo.m_strVersion = BuildLabel(*title, "Version", {240, 50}, 1, {400, -910, 0});
    const engine::Vec2 button{560, 130};
    logo.m_btnLoginWithGuest =
        BuildButton(*title, "BtnGuest", "Title_Button", button, 1, {0, -250, 0}, "LoginGuest").node;
    logo.m_btnLoginWithGoogle =
        BuildButton(*title, "BtnGameAccount", "Title_Button", button, 1, {0, -420, 0}, "LoginGameAccount")
            .node;
    logo.m_btnLoginWithApple =
        BuildButton(*title, "BtnIosAccount", "Title_Button", button, 1, {0, -590, 0}, "LoginIosAccount").node;
    logo.m_progressLoading = BuildSprite(*title, "ProgressBar", "Title_Gauge", {800, 40}, 1, {0, -760, 0});
    logo.m_progressLoading->type = widgets::SpriteType::Filled;
    // The label is a child of the bar, so hiding the bar hides the percentage with it.
    logo.m_strProgress = BuildLabel(*logo.m_progressLoading->GetNode(), "Percent", {200, 50}, 2, {0, 60, 0});
    // Hidden until the start-up offers them.
    for (engine::Node* hidden : {logo.m_btnLoginWithGuest, logo.m_btnLoginWithGoogle,
                                 logo.m_btnLoginWithApple, logo.m_progressLoading->GetNode()})
        hidden->SetActive(false);
    return title;
}

void BuildLogoScene(engine::Scene& scene, engine::World& world) {
    auto root = std::make_unique<engine::Node>("GameLogo");
    auto* logo = root->AddComponent<GameLogo>();
    logo->gameState = GameSceneState::Logo;
    logo->m_bgm = MusicClip(world, kTitleMusic);
    std::unique_ptr<engine::Node> title = BuildTitle(*logo);
    // The root is moved away here, but `logo` stays usable after a successful attach because the
    // node itself does not move. On failure the function returns without touching `logo`, and the
    // detached title is freed with its unique_ptr.
    if (!AttachSceneController(scene, std::move(root))) return;
    logo->m_camera[1]->GetNode()->AddChild(std::move(title));
}

void BuildLobbyScene(engine::Scene& scene, engine::World& world) {
    auto root = std::make_unique<engine::Node>("GameLobby");
    auto* lobby = root->AddComponent<GameLobby>();
    lobby->gameState = GameSceneState::Lobby;
    lobby->m_bgm = MusicClip(world, kLobbyMusic);
    root->AddComponent<ObjectShake>();
    AttachSceneController(scene, std::move(root));
}

}  // namespace

void RegisterMainRoadScenes(engine::World& world) {
    RegisterFrameScenes(world);
    RegisterLobbyScreens();
    world.RegisterScene("GameLogo", &BuildLogoScene);
    world.RegisterScene("GameLobby", &BuildLobbyScene);
    std::vector<std::string> list = world.BuildList();
    const std::vector<std::string> road = {"GameToChange", "GameLogo", "GameLobby"};
    // The three names are removed before they are inserted at the front, so none appears twice and
    // the other scenes keep their order. A list of "GameLogo", "Stage" becomes "GameToChange",
    // "GameLogo", "GameLobby", "Stage".
    std::erase_if(list,
                  [&](const std::string& n) { return std::find(road.begin(), road.end(), n) != road.end(); });
    list.insert(list.begin(), road.begin(), road.end());
    world.SetBuildList(std::move(list));
}
