/*
 * Models sound playback by clock alone: a clip is a name and a length, and a source works out its
 * position from elapsed real time. LoadAudioClips builds the clips from a folder listing and an
 * optional text file of lengths. A source combines a state with a clock, and each successful Play
 * also writes a record to a bounded log. Nothing changes the state when a sound runs out, so
 * IsPlaying and Time compare the clock with the clip length when asked.
 */
#include "platform/engine/Audio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kManifest = "clips.txt";

// Each line is a name, a tab or space, then seconds: "hit 0.35" gives "hit" a length of 0.35. A
// name cannot contain a space, and a repeated name keeps its last length.
void ReadLengths(std::string_view text, std::map<std::string, float, std::less<>>& lengths) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        size_t sep = line.find_first_of("\t ");
        std::string_view name = line.substr(0, sep);
        std::string_view value = sep == std::string_view::npos ? std::string_view{} : line.substr(sep + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        float len = AudioClip::kDefaultLength;
        if (!value.empty()) {
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), len);
            // Written as !(len >= 0) so that NaN is rejected along with negative values. Text
            // after a valid number is ignored, so "1.5s" reads as 1.5.
            if (ec != std::errc() || !(len >= 0) || !std::isfinite(len)) {
                LogWarning("sound length of \"{}\" is not a number of seconds", name);
                len = AudioClip::kDefaultLength;
            }
        }
        lengths[std::string(name)] = len;
    }
}

}  // namespace

std::vector<std::shared_ptr<const AudioClip>> LoadAudioClips(const Resources& resources,
                                                             std::string_view folder) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    std::map<std::string, float, std::less<>> lengths;
    if (auto manifest = resources.LoadText(std::string(folder) + "/" + std::string(kManifest)))
        ReadLengths(*manifest, lengths);
    // The result joins both sources: a listed name without a file still becomes a clip, and a file
    // without an entry gets the default length. Files that differ only in extension share one
    // clip.
    std::map<std::string, float, std::less<>> found = lengths;
    for (const std::string& path : resources.ListFolder(folder)) {
        fs::path file(path);
        if (file.filename() == kManifest) continue;
        std::string name = file.stem().string();
        if (!found.count(name)) found[name] = AudioClip::kDefaultLength;
    }
    // The map is sorted, so clips come out in name order however the folder was listed.
    for (auto& [name, len] : found) clips.push_back(MakeAudioClip(name, len));
    return clips;
}

std::shared_ptr<const AudioClip> MakeAudioClip(std::string name, float length) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), length < 0 ? 0 : length});
}

// ---- source ----

// The log's room is taken with the source: a source first played late in a fight allocates nothing.
AudioSource::AudioSource() {
    log_.reserve(kLogSize);
}

// Only settings are copied; the play state, the clock and the log are not.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), panStereo(o.panStereo), pitch_(o.pitch_) {
    log_.reserve(kLogSize);
}

double AudioSource::Now() const {
    // Real time, so the game's time scale does not slow sounds; without a world it reads 0.
    World* w = World::Current();
    return w ? w->GetTime().realtimeSinceStartup : 0.0;
}

double AudioSource::Elapsed() const {
    return clock_.Elapsed(Now());
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch < 0 ? 0 : pitch;
    // The clock holds its own rate, so changing pitch_ alone would not count until the next Play.
    clock_.SetRate(Now(), pitch_);
}

void AudioSource::Play() {
    // Without a clip the call does nothing, and a sound already playing is left as it is.
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        LogWarning("sound \"{}\" not played: its source is inactive", clip->name);
        return;
    }
    double now = Now();
    // Playing again restarts the sound. One reading of `now` serves the reset, the start and the
    // log record, so they agree exactly.
    clock_.running = false;
    clock_.Reset(now);
    clock_.rate = pitch_;
    clock_.Start(now);
    state_ = State::Playing;
    // The log is a fixed window: the oldest record is reused in place so a long clip name does not
    // allocate on every play.
    if (log_.size() < kLogSize) {
        log_.push_back({clip->name, now, loop, volume, panStereo, pitch_});
        return;
    }
    // Rotation brings the oldest record to the back to be overwritten, which keeps the log ordered
    // from oldest to newest.
    std::rotate(log_.begin(), log_.begin() + 1, log_.end());
    AudioPlayRecord& r = log_.back();
    r.clip.assign(clip->name);
    r.time = now;
    r.loop = loop;
    r.volume = volume;
    r.pan = panStereo;
    r.pitch = pitch_;
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    clock_.Pause(Now());
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    // Only a paused source resumes, so calling this after Stop does not start the sound again.
    if (state_ != State::Paused) return;
    clock_.Start(Now());
    state_ = State::Playing;
}

void AudioSource::Stop() {
    clock_.running = false;
    clock_.banked = 0;
    state_ = State::Stopped;
}

bool AudioSource::IsPlaying() const {
    if (state_ != State::Playing || !clip) return false;
    // A 2 second clip stops counting as playing at exactly 2 seconds, and a zero-length one never
    // counts unless it loops.
    return loop || Elapsed() < clip->length;
}

float AudioSource::Time() const {
    if (!clip || state_ == State::Stopped) return 0;
    double t = Elapsed();
    // At 5 seconds elapsed, a looping 2 second clip reads 1 and one that does not loop stays at 2.
    // The length check avoids a remainder by zero.
    if (loop && clip->length > 0) return static_cast<float>(std::fmod(t, static_cast<double>(clip->length)));
    return static_cast<float>(std::min(t, static_cast<double>(clip->length)));
}

}  // namespace engine
