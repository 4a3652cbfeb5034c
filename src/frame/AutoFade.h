#pragma once
// The scene fader: one object "AutoFade" for the whole run that draws a full-screen colour overlay and,
// optionally, a loading spinner or a full-screen loading picture on the immediate-drawing layer, and changes
// scenes through the scene-change scene (build index 0). While a change runs, further requests are
// ignored and the click guard of the game rules holds clicks back.
//
// A change with LoadLevel: fade out over aFadeOutTime (per frame end, on the smoothed scaled frame time),
// wait for a wanted loading overlay (1 s) and once 0.5 s for a request's loading bar, load the
// scene-change scene (which loads the target), wait while the loading overlay is wanted, fade in, finish:
// clicks are allowed again and the object tagged "GameState" gets "did_fade_end".
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Gui.h"

namespace widgets {
struct Texture;
}

class AutoFade : public engine::Component {
    TZ_COMPONENT(AutoFade)
  public:
    using TexturePtr = std::shared_ptr<const widgets::Texture>;
    static constexpr std::string_view kObjectName = "AutoFade";
    static constexpr int kSpinnerCellWidth = 128;
    static constexpr int kSpinnerCellHeight = 123;
    static constexpr int kSpinnerFrames = 8;

    // A request's loading bar is up (set by GameBasic::ShowLoadingBar); a change waits once for it.
    static inline bool isNetworking = false;

    // The fader; made (object "AutoFade", kept across scenes) when there is none. Null without a world.
    static AutoFade* Instance();
    // The fader if one exists; never makes one.
    static AutoFade* Find() { return s_instance; }
    static bool Fading() { return s_instance && s_instance->m_Fading; }

    // Each is ignored while a change runs.
    static void LoadLevel(std::string_view name, float aFadeOutTime, float aFadeInTime, engine::Color aColor,
                          bool fadeAlpha);
    // No overlay and no fading mark: the scene changes behind the current picture.
    static void LoadSimpleLevel(std::string_view name);
    static void LoadLevelFullScreenLoading(std::string_view name);

    void StartLoadingProgress();
    void SetLoadingProgress(float value) { m_progress = value; }
    void StopLoadingProgress();
    void ForcedStopLoading();
    // Fits the shown part of the 1024 x 1024 loading picture to the screen's shape.
    void Initialize();
    void DrawQuad(engine::Color color, float alpha) { m_alpha = alpha; }

    // ---- state, read by tests and the loading screens ----
    std::string m_targetScene = "GameToChange";
    bool m_Fading = false;
    TexturePtr m_texLoading;
    TexturePtr m_texFullScreenLoading;
    TexturePtr m_texWhite;
    TexturePtr m_texProgress;
    bool m_isLoadScreen = false;
    bool m_didCheckLoading = false;
    bool m_showLoadScreen = false;
    float m_alpha = 0;
    engine::Color m_fadeColor{0, 0, 0, 1};
    int m_spinnerFrame = 0;
    int m_spinnerTick = 0;
    bool m_fixedAlpha = false;
    float m_progress = 0;
    bool m_isFullScreenLoading = false;
    engine::Rect m_texCoords;
    float m_loadingTime = 0;
    widgets::GuiStyle m_versionShadowStyle;
    widgets::GuiStyle m_versionStyle;

    AutoFade() = default;
    AutoFade(const AutoFade& o) = default;

  protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnGui() override;

  private:
    engine::Routine FadeRoutine(float aFadeOutTime, float aFadeInTime);
    engine::Routine SimpleRoutine();
    engine::Routine FullScreenRoutine();
    engine::Routine StopLoadingRoutine();
    // Loads the scene-change scene, which then loads m_targetScene.
    void LoadThroughChangeScene();
    void FinishChange();
    void DrawSpinner();
    void DrawFullScreenLoading();

    static inline AutoFade* s_instance = nullptr;
};
