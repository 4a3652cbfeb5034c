#pragma once
// The controller of the lobby scene "GameLobby", the scene between stages: its start-up order (camera,
// music, frame rate, purchase manager, the front bar, the tutorial, the review prompt), the upload of the
// whole save whenever some part of the game asks for one (PlayerValues::saveToServerRequested, polled
// each frame, so several requests in a frame make one upload), and the handing-out of cash products
// after a real-money purchase. Shop screens reach it through get().
#include <array>
#include <string>

#include "frame/GameBasic.h"
#include "platform/engine/Routine.h"

class GameLobby : public GameBasic {
    TZ_COMPONENT(GameLobby)
  public:
    // Set by the battle result when the highest stage becomes 8: the next lobby opens the review prompt
    // once.
    static inline bool openReviewWindow = false;

    static constexpr int kFirstGemPack = 8900;
    static constexpr std::array<int, 5> kGemPackAmounts = {220, 600, 1300, 2800, 7500};
    static constexpr int kSmallPackage = 8910;
    static constexpr int kLargePackage = 8911;
    static constexpr int kPackageBought = 100;

    GameLobby() = default;
    GameLobby(const GameLobby& o) = default;

    // The current scene controller when it is the lobby; null otherwise.
    static GameLobby* get();

    // Builds the whole save and sends it to the back end (nothing offline or when there is nothing to
    // send; the loading bar is hidden in both cases).
    void SendSaveDataToServer();
    void SendSaveDataToServer(const std::string& save);
    // Hands out a cash product of the purchase table; with fromStore 1 the grant is synced to disk with
    // the order's record before it is shown, then the store order is confirmed and the save uploaded next
    // frame (a failed sync shows and confirms nothing). False when nothing was handed out: an id outside
    // the table is logged and ignored.
    bool PurchaseCashProduct(int productId, const std::string& orderId, int fromStore);
    void OnSaveDataReply(bool success, int resultCode, const std::string& reply);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    engine::Routine InitializeGame();
};
