#pragma once
// The shop's resources, registered as prefab builders: the manager templates
// "Prefabs/00 Gen/PurchaseManager" and "Prefabs/00 Gen/AdvertManager", the reveal effects under
// "Prefabs/00 Gen/", and the screens "Panel/PanelMainShop", "PanelMainShopGetItems",
// "PanelMainShopOpenBox", "PanelMainShopBuyBox", "PanelMainShopBuyProduct", "PanelMainShopRefresh" and
// "PanelBuyPackage". Also routes the box draw's opening to the box opening screen. Safe to call more
// than once.
//
// Layout of the 1080 x 1920 portrait screen as the lobby's: the shop tab fills the space between the
// front bar's counters and its tabs; the pop-ups lie over everything but the message box.
void RegisterShopResources();

// Depths: the shop tab beside the lobby tab, pop-ups above the front bar, the reveals above them.
inline constexpr int kShopDepth = 5;
inline constexpr int kShopPopupDepth = 30;
inline constexpr int kOpenBoxDepth = 40;
inline constexpr int kGetItemsDepth = 45;
