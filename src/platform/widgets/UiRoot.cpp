/*
 * Builds UI roots and keeps their UI cameras sized to the screen. MakeUiRoot assembles the tree
 * and sets the first size; later, OnLateFrame compares the world's screen height with the one Fit
 * stored and refits when they differ.
 */
#include "platform/widgets/UiRoot.h"

#include "platform/engine/World.h"

namespace widgets {

engine::Camera* UiRoot::GetCamera() const {
    std::vector<engine::Camera*> cams;
    GetNode()->GetComponentsInChildren<engine::Camera>(cams, true);
    for (engine::Camera* c : cams)
        if (c->isUICamera) return c;
    return nullptr;
}

void UiRoot::Fit() {
    float h = GetWorld().ScreenHeight();
    fittedHeight_ = h;
    std::vector<engine::Camera*> cams;
    GetNode()->GetComponentsInChildren<engine::Camera>(cams, true);
    // Sizes every UI camera below the root, not just the one GetCamera returns: a height of 1080
    // gives size 540.
    for (engine::Camera* c : cams)
        if (c->isUICamera) c->orthographicSize = h * 0.5f;
}

void UiRoot::OnLateFrame() {
    if (GetWorld().ScreenHeight() != fittedHeight_) Fit();
}

std::unique_ptr<engine::Node> MakeUiRoot(std::string name, float depth, std::string_view layer) {
    auto root = std::make_unique<engine::Node>(std::move(name));
    root->AddComponent<UiRoot>();
    engine::Node* camNode = root->AddChild(std::make_unique<engine::Node>("Camera"));
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->isUICamera = true;
    cam->depth = depth;
    if (engine::World* w = engine::World::Current()) {
        cam->orthographicSize = w->ScreenHeight() * 0.5f;
        int l = w->Layers().IndexOf(layer);
        // With a negative index both objects keep the layer they were created with.
        if (l >= 0) {
            root->SetLayer(l);
            camNode->SetLayer(l);
        }
    }
    return root;
}

}  // namespace widgets
