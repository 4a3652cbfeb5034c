/*
 * Parses language files of "key, tab, text" lines into a table kept in the world's UI state, and
 * serves lookups from it. The static calls find that state through the current world and fall back
 * to a plain result when there is none. The label component uses them to replace a label's text or
 * a sprite's name.
 */
#include "platform/widgets/LocalText.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiSystem.h"

namespace widgets {

namespace {

// Turns \n into a line break and a doubled backslash into one; other backslashes stay. Reading
// pairs from the left means a doubled backslash followed by n gives a backslash and an n, not a
// line break.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out.push_back(s[i + 1] == 'n' ? '\n' : '\\');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// "lang/english" gives "english"; a path without a slash is returned whole.
std::string_view NameOf(std::string_view path) {
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void TextStore::Parse(std::string_view language, std::string_view content) {
    texts_.clear();
    // Forgetting the reported keys lets a key missing from the new language be logged again.
    missingLogged_.clear();
    language_ = std::string(language);
    // A UTF-8 byte order mark would otherwise become part of the first key.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    int lineNo = 0;
    while (!content.empty()) {
        ++lineNo;
        size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // The last line may lack a line break; then the rest is consumed and the loop ends.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        size_t tab = line.find('\t');
        // Just the first tab splits the line, so the text may contain tabs or be empty, but the
        // key may not be empty.
        if (tab == std::string_view::npos || tab == 0) {
            engine::LogWarning("language \"{}\" line {}: no key and tab, skipped", language_, lineNo);
            continue;
        }
        std::string key(line.substr(0, tab));
        std::string text = Unescape(line.substr(tab + 1));
        auto [it, inserted] = texts_.try_emplace(std::move(key), std::move(text));
        if (!inserted) {
            engine::LogWarning("language \"{}\" line {}: key \"{}\" given again", language_, lineNo,
                               it->first);
            // The last entry for a repeated key wins.
            it->second = Unescape(line.substr(tab + 1));
        }
    }
}

// The pointer refers into the table, so don't keep it past the next Parse or Clear.
const std::string* TextStore::Find(std::string_view key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

// A missing key comes back as its own text and is logged once per loaded language, since labels
// may ask for it repeatedly.
std::string TextStore::Get(std::string_view key) {
    if (const std::string* t = Find(key)) return *t;
    if (missingLogged_.find(key) == missingLogged_.end()) {
        missingLogged_.emplace(key);
        engine::LogWarning("text key \"{}\" is missing in language \"{}\"", key, language_);
    }
    return std::string(key);
}

void TextStore::Clear() {
    texts_.clear();
    missingLogged_.clear();
    language_.clear();
}

// ---- static access ----

bool LocalText::Load(std::string_view resourcePath) {
    engine::World* w = engine::World::Current();
    if (!w) {
        engine::LogError("texts \"{}\" not loaded: no world", resourcePath);
        return false;
    }
    return Load(*w, resourcePath);
}

bool LocalText::Load(engine::World& world, std::string_view resourcePath) {
    auto text = world.GetResources().LoadText(resourcePath);
    // Checked before Parse, which empties the table: a missing resource leaves the present
    // language in place.
    if (!text) {
        engine::LogError("language resource \"{}\" not found", resourcePath);
        return false;
    }
    UiSystem::Of(world).texts.Parse(NameOf(resourcePath), *text);
    return true;
}

bool LocalText::LoadFromText(std::string_view language, std::string_view content) {
    UiSystem* s = UiSystem::Current();
    if (!s) return false;
    s->texts.Parse(language, content);
    return true;
}

std::string LocalText::GetText(std::string_view key) {
    UiSystem* s = UiSystem::Current();
    return s ? s->texts.Get(key) : std::string(key);
}

bool LocalText::Has(std::string_view key) {
    UiSystem* s = UiSystem::Current();
    return s && s->texts.Find(key);
}

std::string LocalText::Language() {
    UiSystem* s = UiSystem::Current();
    return s ? s->texts.Language() : std::string();
}

void LocalText::Clear() {
    if (UiSystem* s = UiSystem::Current()) s->texts.Clear();
}

// ---- label component ----

void LocalizeLabel::Refresh() {
    engine::Node* n = GetNode();
    if (!n) return;
    Label* label = n->GetComponent<Label>();
    // A label takes precedence, and the sprite is looked up only without one.
    Sprite* sprite = label ? nullptr : n->GetComponent<Sprite>();
    // The first refresh adopts the shown text or sprite name as the key. It must be kept, because
    // the lines below overwrite that text: a label reading "play" still looks up "play" after a
    // language change.
    if (key.empty()) key = label ? label->Text() : (sprite ? sprite->spriteName : std::string());
    if (key.empty()) return;
    std::string text = LocalText::GetText(key);
    if (label)
        label->SetText(std::move(text));
    else if (sprite)
        sprite->spriteName = std::move(text);
}

void LocalizeLabel::OnEnable() {
    // Enabling before the start does nothing, which leaves the first lookup to OnStart; enabling
    // later picks up a language loaded while the object was off.
    if (started_) Refresh();
}

void LocalizeLabel::OnStart() {
    started_ = true;
    Refresh();
}

}  // namespace widgets
