// Small geometry, number and text helpers of the game rules.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/define/GameDefine.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/widgets/Gui.h"
#include "platform/widgets/Texture.h"
#include "platform/widgets/WorldRenderers.h"

namespace GameDefine {

namespace {

constexpr float kDegenerateLength = 0.00001f;

engine::Vec2 UnitOrZero(engine::Vec2 v) {
    const float len = v.Length();
    return len <= kDegenerateLength ? engine::Vec2{} : v / len;
}

// The interpolation point of the ranged forms. The span does not subtract `start`, as the game's
// curves were tuned with it; an empty span counts as already reached instead of dividing by zero.
float RangedT(float start, float end, float value) {
    const float span = end - std::min(start, end);
    if (span == 0) return 1;
    return std::clamp(value / span, 0.0f, 1.0f);
}

}  // namespace

// ---- directions and curves ----

engine::Vec2 Define::RotateDirection(engine::Vec2 dir, float angle) {
    if (angle == 0) return dir;
    const float r = angle * engine::kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return UnitOrZero({dir.x * c - dir.y * s, dir.x * s + dir.y * c});
}

engine::Vec2 Define::AngleToDirection(float angle) {
    const float r = angle * engine::kDeg2Rad;
    return UnitOrZero({std::cos(r), std::sin(r)});
}

engine::Vec3 Define::RotationVectorZ(float angle, engine::Vec3 v) {
    const float r = angle * engine::kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

engine::Vec3 Define::GetDirectionNormalize(engine::Vec3 a, engine::Vec3 b) {
    engine::Vec3 d = a - b;
    d.z = 0;
    const float len = d.Length();
    return len <= kDegenerateLength ? engine::Vec3{} : d / len;
}

float Define::GetDistance(engine::Vec3 a, engine::Vec3 b) {
    return engine::Vec3::Distance(a, b);
}

float Define::GetAngle(float x1, float y1, float x2, float y2) {
    return std::atan2(y1 * x2 - x1 * y2, x1 * x2 + y1 * y2);
}

bool Define::PointInBox(engine::Vec3 p, const engine::BoxCollider& box) {
    const engine::Vec3 local = box.GetNode()->InverseTransformPoint(p);
    const engine::Vec2 c = box.Offset();
    const engine::Vec2 half = box.Size() * 0.5f;
    return local.x > c.x - half.x && local.x < c.x + half.x && local.y > c.y - half.y &&
           local.y < c.y + half.y;
}

engine::Vec2 Define::GetBezierCurv2D(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, float t) {
    const float u = 1 - t;
    lastCurvePoint2D = p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
    return lastCurvePoint2D;
}

engine::Vec3 Define::GetBezierCurv3D(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
    const float u = 1 - t;
    lastCurvePoint3D = p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
    return lastCurvePoint3D;
}

float Define::GetLinerFloat(float a, float b, float t) {
    return b * t + (1 - t) * a;
}

float Define::GetLinerFloat(float a, float b, float start, float end, float value) {
    return GetLinerFloat(a, b, RangedT(start, end, value));
}

engine::Vec2 Define::GetLinerVector2D(engine::Vec2 a, engine::Vec2 b, float start, float end, float value) {
    const float t = RangedT(start, end, value);
    lastCurvePoint2D = b * t + a * (1 - t);
    return lastCurvePoint2D;
}

engine::Vec3 Define::GetLinerVector3(engine::Vec3 a, engine::Vec3 b, float start, float end, float value) {
    const float t = RangedT(start, end, value);
    return b * t + a * (1 - t);
}

// ---- numbers ----

float Define::increase_clamp(float value, float min, float max, float step) {
    value += step;
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

float Define::Pow(float a, float b) {
    return std::max(1.0f, std::pow(a, b));
}

int Define::GenerateIndex(int position, int size) {
    if (size <= 0) return 0;
    return position / size - (position % size == 0 ? 1 : 0);
}

int Define::GetNumberDigitLength(int64_t n) {
    int digits = 0;
    for (; n > 0; n /= 10) ++digits;
    return digits;
}

void Define::EmptyArray(std::span<int> array, int value) {
    std::fill(array.begin(), array.end(), value);
}

// ---- texts ----

std::string Define::ConvertIntArrayToString(std::span<const int> array) {
    std::string out;
    for (size_t i = 0; i < array.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(array[i]);
    }
    return out;
}

std::optional<std::vector<int>> Define::ConvertStringToIntArray(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string compact;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    std::vector<int> values;
    for (const std::string& piece : split_string(",", compact)) {
        const std::optional<int32_t> v = engine::ParseInt32(piece);
        if (!v) {
            engine::LogWarning("\"{}\" is not a list of integers", text);
            return std::nullopt;
        }
        values.push_back(*v);
    }
    return values;
}

std::vector<std::string> Define::split_string(std::string_view separators, std::string_view text,
                                              std::span<const std::string> remove) {
    std::string cleaned(text);
    for (const std::string& r : remove) {
        if (r.empty()) continue;
        for (size_t at; (at = cleaned.find(r)) != std::string::npos;) cleaned.erase(at, r.size());
    }
    std::vector<std::string> pieces;
    size_t begin = 0;
    for (size_t i = 0; i <= cleaned.size(); ++i) {
        if (i == cleaned.size() || separators.find(cleaned[i]) != std::string_view::npos) {
            pieces.emplace_back(cleaned.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    return pieces;
}

int Define::GetIndexFromString(std::string_view text, std::string_view leading) {
    const size_t from = text.find_first_not_of(leading);
    const std::optional<int32_t> v =
        engine::ParseInt32(from == std::string_view::npos ? std::string_view{} : text.substr(from));
    if (!v) {
        engine::LogWarning("no index in \"{}\"", text);
        return 0;
    }
    return *v;
}

bool Define::isVilidateString(std::string_view text, int minLength) {
    return !text.empty() && static_cast<int64_t>(engine::Utf16Length(text)) > minLength;
}

bool Define::CheckingSpecialText(std::string_view text) {
    constexpr std::string_view kSpecial = "~!@#$%^&*()=+|\\/:;?\"<>'";
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (kSpecial.find(text[i]) != std::string_view::npos && text[i + 1] == ' ') return true;
    return false;
}

std::string Define::HexConverter(engine::Color colour) {
    // Rounded, so a colour made by GetColor gives its own bytes back.
    auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return engine::Format("[{0:X2}{1:X2}{2:X2}]", byte(colour.r), byte(colour.g), byte(colour.b));
}

// ---- objects and layers ----

void Define::SetAlphaColorOfSprite(widgets::SpriteRenderer& renderer, float alpha) {
    renderer.color.a = alpha;
}

bool Define::LayerName(int layer, std::string_view name) {
    engine::World* world = engine::World::Current();
    return world && world->Layers().NameOf(layer) == name;
}

void Define::SetGameLayerRecursive(engine::Node* object, int layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (size_t i = 0; i < object->ChildCount(); ++i) SetGameLayerRecursive(object->Child(i), layer);
}

void Define::SetPosition(engine::Node* object, engine::Vec3 position) {
    if (object) object->SetPosition(position);
}

void Define::SetLocalPosition(engine::Node* object, engine::Vec3 position) {
    if (object) object->SetLocalPosition(position);
}

void Define::SetLocalPositionX(engine::Node* object, float x) {
    if (!object) return;
    engine::Vec3 p = object->LocalPosition();
    p.x = x;
    object->SetLocalPosition(p);
}

void Define::SetLocalPositionY(engine::Node* object, float y) {
    if (!object) return;
    engine::Vec3 p = object->LocalPosition();
    p.y = y;
    object->SetLocalPosition(p);
}

void Define::SetLocalPositionZ(engine::Node* object, float z) {
    if (!object) return;
    engine::Vec3 p = object->LocalPosition();
    p.z = z;
    object->SetLocalPosition(p);
}

void Define::SetLocalRotation(engine::Node* object, engine::Vec3 euler) {
    if (object) object->SetLocalEuler(euler);
}

void Define::SetLocalRotationY(engine::Node* object, float y) {
    if (!object) return;
    engine::Vec3 e = object->LocalEuler();
    e.y = y;
    object->SetLocalEuler(e);
}

void Define::SetLocalRotationZ(engine::Node* object, float z) {
    if (!object) return;
    engine::Vec3 e = object->LocalEuler();
    e.z = z;
    object->SetLocalEuler(e);
}

void Define::SetLocalScaleX(engine::Node* object, float x) {
    if (!object) return;
    engine::Vec3 s = object->LocalScale();
    s.x = x;
    object->SetLocalScale(s);
}

// ---- screen ----

float Define::GenerateScreenAspect() {
    if (screenwidth <= 0 || target_screen_width <= 0) return 1;
    const float screenRatio = static_cast<float>(screenheight) / static_cast<float>(screenwidth);
    const float designRatio = target_screen_height / target_screen_width;
    return screenRatio >= designRatio ? screenRatio / designRatio : 1;
}

bool Define::isAbnormalScreen() {
    return screenwidth > 0 && static_cast<float>(screenheight) / static_cast<float>(screenwidth) > 1.9f;
}

int Define::iOSVersion() {
    std::string os = services::Get().Device().Info().operatingSystem;
    constexpr std::string_view kPrefix = "iPhone OS ";
    for (size_t at; (at = os.find(kPrefix)) != std::string::npos;) os.erase(at, kPrefix.size());
    if (os.empty() || !std::isdigit(static_cast<unsigned char>(os[0]))) return -1;
    return os[0] - '0';
}

void Define::DrawTextureWithTexCoords(const std::shared_ptr<const widgets::Texture>& texture, float x,
                                      float y, float w, float h, float sx, float sy, float sw, float sh) {
    if (!texture) return;
    engine::Rect coords{0, 0, 1, 1};
    // A texture of unknown size (no picture header) is drawn whole.
    if (texture->width > 0 && texture->height > 0) {
        const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
        coords = {sx / tw, (th - (sy + sh)) / th, sw / tw, sh / th};
    }
    widgets::Gui::DrawTextureRegion({x, y, w, h}, texture, coords, true);
}

bool Define::isGestureCircleDone(std::vector<engine::Vec2>& points) {
    if (points.size() <= 9) return false;
    float length = 0;
    engine::Vec2 displacement;
    engine::Vec2 previous;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Vec2 segment = points[i + 1] - points[i];
        if (i > 0 && engine::Vec2::Dot(segment, previous) < 0) {
            points.clear();
            return false;
        }
        length += segment.Length();
        displacement += segment;
        previous = segment;
    }
    const int sum = screenwidth + screenheight;
    if (length > static_cast<float>(sum / 4) && displacement.Length() < static_cast<float>(sum / 8)) {
        points.clear();
        return true;
    }
    return false;
}

}  // namespace GameDefine
