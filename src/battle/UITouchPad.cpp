/*
 * Turns the first touch of each frame into joystick reports. OnFrame filters out pauses and
 * touches on the UI, then ProcessTouch compares the touch with m_isPadTouching to begin, drag or
 * end. The start point stays fixed for the whole touch, and every offset is measured from it in
 * screen pixels.
 */
#include "battle/UITouchPad.h"

#include "battle/GamePlay.h"
#include "battle/TouchInput.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/Sprite.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelBasic.h"

void UITouchPad::SetActive(bool active) {
    if (!active && m_isPadTouching) EndTouch();
}

void UITouchPad::OnStart() {
    GameBasic* scene = GameBasic::Instance();
    // Camera 1 of the scene is preferred; the main camera stands in when there is no scene or that
    // slot is empty.
    m_padCamera = scene && scene->m_camera[1] ? scene->m_camera[1] : GetWorld().MainCamera();
    if (m_touchPadObject) m_touchPadObject->SetActive(false);
}

void UITouchPad::OnFrame() {
    if (GameDefine::Define::isPause || !GameDefine::Define::isAppReady) return;
    if (TouchInput::IsTouching()) {
        GameBasic* scene = GameBasic::Instance();
        // A drag that crosses the UI is neither updated nor ended; it resumes once the finger
        // leaves the UI. A lift is still noticed, since this test runs only while touching.
        if (scene && scene->isTouchedUILayer(TouchInput::GetTouchPosition().xy())) return;
    }
    ProcessTouch();
    // Placed anew each frame, so the pad keeps its screen position when the camera moves.
    if (m_isPadTouching && m_touchPadObject) m_touchPadObject->SetPosition(ToPadWorld(m_startPoint));
}

void UITouchPad::ProcessTouch() {
    GamePlay* play = GamePlay::get();
    if (play && play->IsInBattleMode()) {
        if (TouchInput::IsTouching()) {
            const engine::Vec2 p = TouchInput::GetTouchPosition().xy();
            if (m_isPadTouching)
                DragTouch(p);
            else
                BeginTouch(p);
        } else if (m_isPadTouching) {
            EndTouch();
        }
    } else if (m_isPadTouching) {
        // Leaving battle mode under a held finger also ends the touch, so listeners get their stop
        // report.
        EndTouch();
    }
}

void UITouchPad::BeginTouch(engine::Vec2 p) {
    m_startPoint = m_currentPoint = p;
    m_isPadTouching = true;
    if (m_touchPadObject) {
        m_touchPadObject->SetActive(true);
        m_touchPadObject->SetPosition(ToPadWorld(p));
    }
    PlaceKnob({0, 0}, 0);
}

void UITouchPad::DragTouch(engine::Vec2 p) {
    m_currentPoint = p;
    engine::Vec2 o = p - m_startPoint;
    float l = o.Length();
    // With a radius of 50, an offset of (60, 80) has length 100 and is cut to (30, 40): direction
    // (0.6, 0.8), strength 1.
    if (l > m_maxRadius) {
        o = o / l * m_maxRadius;
        l = m_maxRadius;
    }
    if (!OnTouchPadInput.Empty()) {
        // A finger still on the start point gives a zero direction instead of a division by zero.
        const engine::Vec2 direction = l > 0.00001f ? o / l : engine::Vec2{};
        // A pad shrunk to nothing reports no strength instead of a NaN.
        const float strength = m_maxRadius > 0 ? l / m_maxRadius : 0.0f;
        OnTouchPadInput.Invoke(direction, strength);
    }
    PlaceKnob(o, l);
}

void UITouchPad::EndTouch() {
    m_isPadTouching = false;
    if (m_touchPadObject) m_touchPadObject->SetActive(false);
    if (!OnTouchPadInput.Empty()) OnTouchPadInput.Invoke({0, 0}, 0);
}

void UITouchPad::PlaceKnob(engine::Vec2 o, float l) {
    if (!m_centerSprite) return;
    engine::Node* knob = m_centerSprite->GetNode();
    // Only the knob's picture has this dead zone; an offset of length 5 is still reported with
    // strength 0.1.
    knob->SetLocalPosition(l < m_minRadius ? engine::Vec3{} : engine::Vec3{o.x, o.y, 0});
}

engine::Vec3 UITouchPad::ToPadWorld(engine::Vec2 screen) const {
    if (!m_padCamera) return {screen.x, screen.y, 0};
    engine::Vec3 w = m_padCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    w.z = 0;
    return w;
}

void UITouchPad::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(m_touchPadObject);
    RemapComponent(map, m_backgroundSprite);
    RemapComponent(map, m_centerSprite);
}
