/*
 * Records drawing calls as commands in the current world's UI state, stamped with the frame
 * number. The first call with a new frame number restarts the list, and readers ask with a frame
 * number too, so an older frame's commands are not returned. The colour lives beside the list and
 * is copied into each command.
 */
#include "platform/widgets/Gui.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/widgets/UiSystem.h"

namespace widgets {

GuiCommand& GuiDrawList::Next(uint64_t frame) {
    if (frame != frame_) {
        frame_ = frame;
        // Resets just the count, so the slots and their text buffers are reused.
        count_ = 0;
    }
    if (count_ == commands_.size()) commands_.emplace_back();
    // The reference holds until the next call, which may grow the vector and move the commands.
    GuiCommand& c = commands_[count_++];
    // The other fields keep values from the slot's earlier use: a label does not set texCoords,
    // nor a texture style, so read only what belongs to the kind.
    c.texture.reset();
    c.text.clear();
    return c;
}

std::span<const GuiCommand> GuiDrawList::Commands(uint64_t frame) const {
    if (frame != frame_) return {};
    return {commands_.data(), count_};
}

namespace {
UiSystem* System() {
    UiSystem* s = UiSystem::Current();
    if (!s) engine::LogWarning("GUI drawing without a world");
    return s;
}
}  // namespace

engine::Color Gui::GetColor() {
    // Asks UiSystem directly, so reading the colour without a world logs no warning and gives a
    // default one.
    UiSystem* s = UiSystem::Current();
    return s ? s->gui.color : engine::Color{};
}

void Gui::SetColor(engine::Color c) {
    if (UiSystem* s = System()) s->gui.color = c;
}

void Gui::DrawTexture(engine::Rect position, std::shared_ptr<const Texture> texture, bool alphaBlend) {
    DrawTextureRegion(position, std::move(texture), {0, 0, 1, 1}, alphaBlend);
}

void Gui::DrawTextureRegion(engine::Rect position, std::shared_ptr<const Texture> texture,
                            engine::Rect texCoords, bool alphaBlend) {
    UiSystem* s = System();
    if (!s || !texture) return;
    GuiCommand& c = s->gui.Next(s->World().GetTime().frameCount);
    c.kind = GuiCommand::Kind::Texture;
    c.rect = position;
    c.color = s->gui.color;
    c.texture = std::move(texture);
    c.texCoords = texCoords;
    c.alphaBlend = alphaBlend;
}

void Gui::Label(engine::Rect position, std::string_view text, const GuiStyle& style) {
    UiSystem* s = System();
    if (!s) return;
    GuiCommand& c = s->gui.Next(s->World().GetTime().frameCount);
    c.kind = GuiCommand::Kind::Label;
    c.rect = position;
    c.color = s->gui.color;
    c.text.assign(text);
    c.style = style;
}

std::span<const GuiCommand> Gui::Commands(engine::World& world) {
    UiSystem* s = UiSystem::Find(world);
    if (!s) return {};
    return s->gui.Commands(world.GetTime().frameCount);
}

}  // namespace widgets
