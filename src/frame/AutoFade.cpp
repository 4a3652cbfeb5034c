/*
 * Changes scenes behind a drawn overlay. The static requests find or make the one fader, check and
 * store the target scene and start a routine. The routines step through the change over several
 * frames and communicate with OnGui only through fields: m_Fading and m_alpha for the overlay,
 * m_isLoadScreen and m_showLoadScreen for the loading display. Whoever calls StartLoadingProgress
 * holds a fading or full-screen change open until loading is stopped again.
 */
#include "frame/AutoFade.h"

#include <algorithm>
#include <cmath>

#include "core/define/GameDefine.h"
#include "core/define/TextureManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/widgets/Texture.h"
#include "platform/widgets/UiInput.h"
#include "frame/GameToChange.h"

namespace {

// A free function, so that its address can be stored as the query and compared again in OnDestroy.
bool QueryFading() {
    return AutoFade::Fading();
}

// A change to a scene the build does not have would fade into nothing: refused before it starts.
bool CanChangeTo(const AutoFade& fader, std::string_view name) {
    if (fader.GetWorld().HasScene(name)) return true;
    engine::LogError("scene change to \"{}\" refused: the build has no such scene", name);
    return false;
}

// Gives null, with a warning, both when the picture is missing and when there is no texture
// manager.
AutoFade::TexturePtr LoadFadeTexture(std::string_view path) {
    TextureManager* textures = TextureManager::get();
    AutoFade::TexturePtr texture = textures ? textures->LoadTexture(path) : nullptr;
    if (!texture) engine::LogWarning("fader texture \"{}\" is missing; it is not drawn", path);
    return texture;
}

}  // namespace

AutoFade* AutoFade::Instance() {
    if (s_instance) return s_instance;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // Its creation step registers it and keeps it across scenes.
    world->CreateNode(std::string(kObjectName))->AddComponent<AutoFade>();
    return s_instance;
}

void AutoFade::OnCreate() {
    GetWorld().KeepAcrossScenes(GetNode());
    s_instance = this;
    GameDefine::Define::fadingQuery = &QueryFading;
    // Pictures in data/Data: the spinner sheet (8 cells of 128 x 123 in 4 columns), the 1024 x 1024
    // loading picture, a white square and the progress sheet (gauge frame, gauge, three captions).
    m_texLoading = LoadFadeTexture("Data/tLoading");
    m_texFullScreenLoading = LoadFadeTexture("Data/loading_img00");
    m_texWhite = LoadFadeTexture("Data/white");
    m_texProgress = LoadFadeTexture("Data/aLoading");
    m_versionShadowStyle = {24, true, {0, 0, 0, 1}};
    m_versionStyle = {24, true, {1, 1, 1, 1}};
}

void AutoFade::OnDestroy() {
    // Only the registered fader clears the shared state; another instance being destroyed must not
    // unregister the current one.
    if (s_instance != this) return;
    s_instance = nullptr;
    if (GameDefine::Define::fadingQuery == &QueryFading) GameDefine::Define::fadingQuery = nullptr;
}

// ---- requests ----

void AutoFade::LoadLevel(std::string_view name, float aFadeOutTime, float aFadeInTime, engine::Color aColor,
                         bool fadeAlpha) {
    AutoFade* fader = Instance();
    if (!fader || fader->m_Fading) return;
    // Checked before any field is written, so a refused request leaves the fader as it was.
    if (!CanChangeTo(*fader, name)) return;
    fader->m_targetScene = std::string(name);
    fader->m_fadeColor = aColor;
    // With fadeAlpha false the overlay keeps the alpha of aColor throughout, while the fade times
    // still run.
    fader->m_fixedAlpha = !fadeAlpha;
    // Set before the routine starts, so a second request in the same frame is already ignored.
    fader->m_Fading = true;
    fader->StartRoutine(fader->FadeRoutine(aFadeOutTime, aFadeInTime));
}

void AutoFade::LoadSimpleLevel(std::string_view name) {
    AutoFade* fader = Instance();
    if (!fader || fader->m_Fading) return;
    if (!CanChangeTo(*fader, name)) return;
    fader->m_targetScene = std::string(name);
    fader->StartRoutine(fader->SimpleRoutine());
}

void AutoFade::LoadLevelFullScreenLoading(std::string_view name) {
    AutoFade* fader = Instance();
    if (!fader || fader->m_Fading) return;
    if (!CanChangeTo(*fader, name)) return;
    fader->m_targetScene = std::string(name);
    fader->m_Fading = true;
    fader->StartRoutine(fader->FullScreenRoutine());
}

// Only states that a loading display is wanted. The running routine decides when it becomes
// visible by setting m_showLoadScreen.
void AutoFade::StartLoadingProgress() {
    m_isLoadScreen = true;
    m_didCheckLoading = true;
}

void AutoFade::StopLoadingProgress() {
    StartRoutine(StopLoadingRoutine());
}

// Shows the full gauge for 0.1 s before taking the display down. Clearing m_isLoadScreen is also
// what ends the wait loops in FadeRoutine and FullScreenRoutine.
engine::Routine AutoFade::StopLoadingRoutine() {
    m_progress = 100;
    co_await engine::WaitSeconds{0.1f};
    m_isLoadScreen = false;
    m_showLoadScreen = false;
}

// Acts at once, without the short hold on the full gauge, and also drops the fading mark, so new
// requests are accepted.
void AutoFade::ForcedStopLoading() {
    m_isLoadScreen = false;
    m_progress = 100;
    m_showLoadScreen = false;
    m_Fading = false;
}

// Starts from a 600 wide cut at the picture's centre and narrows it if the height would exceed
// 1024. A 768 x 1024 screen gives 600 x 800 at (212, 112); a 1080 x 1920 screen would need a
// height of 1067, so it gets 576 x 1024 at (224, 0). The result is stored, so a changed screen
// shape needs another call.
void AutoFade::Initialize() {
    const float r = GetWorld().ScreenHeight() / GetWorld().ScreenWidth();
    float width = 600, x = 212, height = 600 * r, y = 512 - height / 2;
    if (height > 1024) {
        height = 1024;
        y = 0;
        width = 1024 / r;
        x = 512 - width / 2;
    }
    m_texCoords = {x, y, width, height};
}

// ---- routines ----

void AutoFade::LoadThroughChangeScene() {
    // The target must be in place before the scene-change scene loads, since that scene takes it
    // from here.
    GameToChange::m_to_idx = m_targetScene;
    engine::World& world = GetWorld();
    if (!world.LoadScene(0)) {
        // No scene-change scene in the build list: go to the target directly.
        world.LoadScene(m_targetScene);
    }
}

void AutoFade::FinishChange() {
    // Cleared before the message goes out, so that a receiver asking for the next scene straight
    // away is not ignored.
    m_Fading = false;
    widgets::UiInput::Of(GetWorld()).SetClickDelay(0);
    if (engine::Node* state = GetWorld().FindWithTag("GameState")) state->SendMessage("did_fade_end");
}

engine::Routine AutoFade::FadeRoutine(float aFadeOutTime, float aFadeInTime) {
    // Selects the spinner over the full-screen picture, whatever the previous change used.
    m_isFullScreenLoading = false;
    float t = 0;
    do {
        co_await engine::EndOfFrame{};
        const float dt = GetWorld().GetTime().smoothDeltaTime;
        // A fade time of 0.5 s with frames of 0.02 s adds 0.04 per frame, about 25 frames. A time
        // of 0 or less goes straight to 1 and avoids the division.
        t = aFadeOutTime > 0 ? std::clamp(t + dt / aFadeOutTime, 0.0f, 1.0f) : 1.0f;
        m_alpha = t;
    } while (t < 1);
    // The loading display appears only once the fade out has finished.
    if (m_isLoadScreen) {
        m_showLoadScreen = true;
        co_await engine::WaitSeconds{1};
    }
    // A request's loading bar gets one short grace; the change then goes on regardless.
    if (isNetworking) co_await engine::WaitSeconds{0.5f};
    LoadThroughChangeScene();
    while (m_isLoadScreen) co_await engine::WaitSeconds{1};
    m_didCheckLoading = false;
    do {
        co_await engine::EndOfFrame{};
        const float dt = GetWorld().GetTime().smoothDeltaTime;
        // The mirror of the fade out: alpha falls to 0, at once for a time of 0 or less.
        t = aFadeInTime > 0 ? std::clamp(t - dt / aFadeInTime, 0.0f, 1.0f) : 0.0f;
        m_alpha = t;
    } while (t > 0);
    FinishChange();
}

engine::Routine AutoFade::SimpleRoutine() {
    LoadThroughChangeScene();
    // Leaves a frame end between the load and FinishChange, which searches the world for the
    // tagged object.
    co_await engine::EndOfFrame{};
    m_didCheckLoading = false;
    FinishChange();
}

engine::Routine AutoFade::FullScreenRoutine() {
    m_isFullScreenLoading = true;
    if (m_isLoadScreen) {
        m_showLoadScreen = true;
        co_await engine::WaitSeconds{1};
    }
    // Loads the target directly, not through the scene-change scene, and leaves m_alpha untouched.
    GetWorld().LoadScene(m_targetScene);
    while (m_isLoadScreen) co_await engine::NextFrame{};
    m_didCheckLoading = false;
    FinishChange();
}

// ---- drawing ----

void AutoFade::OnGui() {
    if (m_Fading) {
        const float alpha = m_fixedAlpha ? m_fadeColor.a : m_alpha;
        // The colour field follows the fade, so its alpha also shows the current state.
        if (!m_fixedAlpha) m_fadeColor.a = m_alpha;
        const engine::Color saved = widgets::Gui::GetColor();
        widgets::Gui::SetColor({m_fadeColor.r, m_fadeColor.g, m_fadeColor.b, alpha});
        if (GameDefine::Define* define = GameDefine::Define::get())
            define->DrawTextureWithTexCoords(m_texWhite, 0, 0, GetWorld().ScreenWidth(),
                                             GetWorld().ScreenHeight(), 0, 0, 128, 128);
        // The GUI colour is shared by later drawing, so the tint must not outlast the overlay.
        widgets::Gui::SetColor(saved);
    }
    // Drawn after the overlay so that it lies on top. Both flags are needed: one says loading is
    // wanted, the other that the routine has reached the point of showing it.
    if (m_isLoadScreen && m_showLoadScreen) {
        if (m_isFullScreenLoading)
            DrawFullScreenLoading();
        else
            DrawSpinner();
    }
}

void AutoFade::DrawSpinner() {
    // Halves round to even, as the GUI's rounding does.
    const float cx = std::nearbyint(GetWorld().ScreenWidth() / 2);
    const float cy = std::nearbyint(GetWorld().ScreenHeight() / 2);
    // Turns the frame number into a cell of the four-column sheet: frame 5 is column 1, row 1, at
    // (128, 123).
    const float sx = static_cast<float>((m_spinnerFrame % 4) * kSpinnerCellWidth);
    const float sy = static_cast<float>((m_spinnerFrame / 4) * kSpinnerCellHeight);
    if (GameDefine::Define* define = GameDefine::Define::get())
        define->DrawTextureWithTexCoords(m_texLoading, cx - 64, cy - 62, kSpinnerCellWidth,
                                         kSpinnerCellHeight, sx, sy, kSpinnerCellWidth, kSpinnerCellHeight);
    // Each cell stays for three draws, so the spinner's speed follows the number of OnGui calls,
    // not time.
    if (++m_spinnerTick >= 3) {
        m_spinnerTick = 0;
        m_spinnerFrame = (m_spinnerFrame + 1) % kSpinnerFrames;
    }
}

void AutoFade::DrawFullScreenLoading() {
    GameDefine::Define* define = GameDefine::Define::get();
    if (!define) return;
    const float w = GetWorld().ScreenWidth(), h = GetWorld().ScreenHeight();
    // Sizes scale with screen width: at 1.5 times the target width e is 1.5 and k is 0.975.
    // Distances from the bottom edge use e, the parts themselves k.
    const float e = w / GameDefine::Define::target_screen_width;
    const float k = e * 0.65f;
    m_loadingTime += GetWorld().GetTime().smoothDeltaTime;
    define->DrawTextureWithTexCoords(m_texFullScreenLoading, 0, 0, w, h, m_texCoords.x, m_texCoords.y,
                                     m_texCoords.width, m_texCoords.height);
    // A part of the progress sheet, scaled, centred horizontally, its vertical centre at `centerY`.
    auto part = [&](float sx, float sy, float sw, float sh, float centerY) {
        const float pw = sw * k, ph = sh * k;
        define->DrawTextureWithTexCoords(m_texProgress, (w - pw) / 2, centerY - ph / 2, pw, ph, sx, sy, sw,
                                         sh);
    };
    part(1, 1, 392, 56, h - 60 * e);
    // Changes the caption every half second: at 1.2 s floor(2.4) is 2, the row at 115 + 66 = 181,
    // and at 1.5 s it returns to caption 0.
    const int caption = static_cast<int>(std::floor(m_loadingTime * 2)) % 3;
    part(1, static_cast<float>(115 + 33 * caption), 126, 32, h - 100 * e);
    part(1, 59, 217, 31, h - 130 * e);
    const float fullWidth = 210 * k, fillHeight = 23 * k;
    // The left edge comes from the full width, so the gauge grows to the right. m_progress is a
    // percentage: 40 gives a width of 84 * k, with the whole source strip squeezed into it.
    define->DrawTextureWithTexCoords(m_texProgress, (w - fullWidth) / 2, h - 130 * e - fillHeight / 2,
                                     fullWidth * m_progress / 100, fillHeight, 1, 91, 210, 23);
    static const std::string version = "Ver " + std::string(GameDefine::Define::AppVersion);
    // The black text goes first, so the white copy, 2 units up and left, covers it and leaves a
    // shadow.
    widgets::Gui::Label({w - 100, h - 30, 100, 30}, version, m_versionShadowStyle);
    widgets::Gui::Label({w - 102, h - 32, 100, 30}, version, m_versionStyle);
}
