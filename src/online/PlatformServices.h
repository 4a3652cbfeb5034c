#pragma once
// Three small persistent objects the start-up relies on, none with game logic:
// InitializePlatformServices starts the platform's online services layer (its outcome is only logged),
// AppleLoginManager holds the iOS account sign-in's error text (no sign-in is offered through it), and
// QvGameManager is a game-wide holder. Each is reached through its static instance.
#include <string>

#include "platform/engine/Component.h"

class InitializePlatformServices : public engine::Component {
    TZ_COMPONENT(InitializePlatformServices)
  public:
    ~InitializePlatformServices() override;
    std::string environment = "production";
    static InitializePlatformServices* Instance() { return s_instance; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    // Starts the services layer; a failure is logged and dropped, nothing waits for it.
    void ServicesInitTask();
    static inline InitializePlatformServices* s_instance = nullptr;
};

class AppleLoginManager : public engine::Component {
    TZ_COMPONENT(AppleLoginManager)
  public:
    ~AppleLoginManager() override;
    std::string errorCode;
    // Set on creation, cleared when the object is disabled.
    static AppleLoginManager* Instance() { return s_instance; }

  protected:
    void OnCreate() override;
    void OnDisable() override;

  private:
    static inline AppleLoginManager* s_instance = nullptr;
};

class QvGameManager : public engine::Component {
    TZ_COMPONENT(QvGameManager)
  public:
    ~QvGameManager() override;
    static QvGameManager* Instance() { return s_instance; }

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    static inline QvGameManager* s_instance = nullptr;
};
