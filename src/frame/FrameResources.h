#pragma once
// The screens every scene uses, registered as prefab builders: "Panel/PanelMessagebox" and
// "Panel/PanelLoading". Both sit on the front UI layer above every other screen. Safe to call more than
// once; the executable and the tests call it before loading scenes.
void RegisterFrameResources();
