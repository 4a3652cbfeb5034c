/*
 * Manages the static instances of three components and starts the online services from one of
 * them. In each class the newest object takes the slot on creation, and an object clears it only
 * while the slot still points to itself, so the late end of an older object does not remove its
 * successor.
 */
#include "online/PlatformServices.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"

namespace {

// Only root nodes are kept; a child's lifetime follows its parent.
void KeepAcrossScenes(engine::Component& component) {
    if (!component.GetNode()->Parent()) component.GetWorld().KeepAcrossScenes(component.GetNode());
}

}  // namespace

// ---- InitializePlatformServices ----

InitializePlatformServices::~InitializePlatformServices() {
    if (s_instance == this) s_instance = nullptr;
}

void InitializePlatformServices::OnCreate() {
    s_instance = this;
    KeepAcrossScenes(*this);
}

void InitializePlatformServices::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void InitializePlatformServices::OnStart() {
    ServicesInitTask();
}

void InitializePlatformServices::ServicesInitTask() {
    try {
        // Failure can arrive through the callback or as an exception, hence the two log lines. The
        // callback captures nothing, so it does not depend on this component still existing.
        services::Get().OnlineServices().Initialize(environment, [](bool ok, const std::string& error) {
            if (ok)
                engine::LogInfo("online services initialised");
            else
                engine::LogWarning("online services failed to initialise: {}", error);
        });
    } catch (const std::exception& e) {
        engine::LogWarning("online services failed to initialise: {}", e.what());
    }
}

// ---- AppleLoginManager ----

AppleLoginManager::~AppleLoginManager() {
    if (s_instance == this) s_instance = nullptr;
}

void AppleLoginManager::OnCreate() {
    s_instance = this;
}

// Only OnCreate fills the slot, so enabling the object again after this leaves Instance() null.
void AppleLoginManager::OnDisable() {
    if (s_instance == this) s_instance = nullptr;
}

// ---- QvGameManager ----

QvGameManager::~QvGameManager() {
    if (s_instance == this) s_instance = nullptr;
}

void QvGameManager::OnCreate() {
    s_instance = this;
    KeepAcrossScenes(*this);
}

void QvGameManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}
