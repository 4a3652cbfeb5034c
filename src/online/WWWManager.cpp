/*
 * Runs web requests from the frame step. LoadWWWAsync files a job by priority; OnFrame starts the
 * next one as a routine, which waits for the transfer, stores a wanted download in the file cache
 * and puts the job into m_finished. HandFinishedJob later shows an error if there is one, runs the
 * callback and keeps or disposes the request. A real-time countdown beside this expires a job that
 * takes too long. The scheduler, the routine and the finished list share jobs by pointer, so
 * stopping has to clear them in several places.
 */
#include "online/WWWManager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <system_error>

#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/engine/FileReplace.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "frame/GameBasic.h"

namespace {

constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// ---- EngineWebRequest ----

double EngineWebRequest::Progress() const {
    if (done_) return 1.0;
    auto client = client_.lock();
    // The client is held weakly and may be gone. In that case, or once Dispose has zeroed id_,
    // progress reads 0.
    if (!client || id_ == 0) return 0.0;
    auto progress = client->Progress(id_);
    return progress ? progress->Fraction() : 0.0;
}

void EngineWebRequest::Dispose() {
    // A finished request keeps its result, so disposing one that the registry also holds leaves
    // its text readable. The zeroed id_ makes a second call do nothing.
    if (done_ || id_ == 0) return;
    if (auto client = client_.lock()) client->Cancel(id_);
    id_ = 0;
}

// ---- ServerRequestState ----

void ServerRequestState::Insert(const JobPtr& job) {
    // Highest priority first, arrival order among equals: with 5, 3, 3, 1 waiting, a new 3 stops
    // at the 1 and goes in before it.
    auto at = std::find_if(m_waiting.begin(), m_waiting.end(),
                           [&](const JobPtr& w) { return w->m_priority < job->m_priority; });
    m_waiting.insert(at, job);
}

void ServerRequestState::InsertFront(const JobPtr& job) {
    // Insert goes in front of the first lower priority, and no int exceeds INT_MAX, so a later
    // Insert cannot overtake this job.
    job->m_priority = INT_MAX;
    m_waiting.insert(m_waiting.begin(), job);
}

JobPtr ServerRequestState::TakeNext() {
    if (IsFull() || m_waiting.empty()) return nullptr;
    JobPtr job = m_waiting.front();
    m_waiting.erase(m_waiting.begin());
    m_active.push_back(job);
    ++m_startCount;
    return job;
}

// Compares pointers, not keys, as several jobs may have the same key. A job in neither list, such
// as one StopByKey took out, is left alone.
void ServerRequestState::Remove(const JobPtr& job) {
    if (auto it = std::find(m_active.begin(), m_active.end(), job); it != m_active.end()) {
        m_active.erase(it);
        return;
    }
    if (auto it = std::find(m_waiting.begin(), m_waiting.end(), job); it != m_waiting.end())
        m_waiting.erase(it);
}

void ServerRequestState::StopByKey(std::string_view key) {
    // Takes out at most one active and one waiting job, matching case exactly. The active job's
    // routine may still be running; m_cancelled tells RequestRoutine not to pass the job on to its
    // callback.
    if (auto it =
            std::find_if(m_active.begin(), m_active.end(), [&](const JobPtr& j) { return j->m_key == key; });
        it != m_active.end()) {
        (*it)->m_cancelled = true;
        m_active.erase(it);
    }
    if (auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                               [&](const JobPtr& j) { return j->m_key == key; });
        it != m_waiting.end()) {
        (*it)->m_request.reset();
        m_waiting.erase(it);
    }
}

void ServerRequestState::StopAll() {
    for (auto* list : {&m_active, &m_waiting}) {
        for (const JobPtr& job : *list) {
            if (job->m_request) job->m_request->Dispose();
            job->m_request.reset();
        }
        list->clear();
    }
}

double ServerRequestState::ProgressOf(std::string_view url) const {
    // An address without an active job reads as finished, 1.0. If several active jobs match, the
    // last one counts.
    double progress = 1.0;
    for (const JobPtr& job : m_active)
        if (job->m_request && job->m_request->Url() == url) progress = job->m_request->Progress();
    return progress;
}

// ---- RequestRegistry ----

bool RequestRegistry::Contains(std::string_view key) const {
    // Keys are stored in lower case, so "Icon" and "icon" are one entry. Add refuses an empty key,
    // so it cannot be present.
    return !key.empty() && m_jobs.count(Lower(key)) != 0;
}

JobPtr RequestRegistry::Get(std::string_view key) const {
    auto it = m_jobs.find(Lower(key));
    return it == m_jobs.end() ? nullptr : it->second;
}

bool RequestRegistry::Add(const JobPtr& job) {
    if (!job || job->m_key.empty()) return false;
    return m_jobs.emplace(Lower(job->m_key), job).second;
}

bool RequestRegistry::Remove(std::string_view key) {
    auto it = m_jobs.find(Lower(key));
    if (it == m_jobs.end()) return false;
    const JobPtr job = it->second;
    if (!job->m_request || !job->m_request->IsDone()) return false;
    job->m_request->Dispose();
    job->m_request.reset();
    m_jobs.erase(it);
    return true;
}

// ---- WebFormBody ----

void WebFormBody::AddField(std::string_view name, std::string_view value) {
    if (!m_text.empty()) m_text += '&';
    m_text.append(name);
    m_text += '=';
    m_text.append(value);
}

// ---- LocalFileCache ----

bool LocalFileCache::IsSafeKey(std::string_view key) {
    // The key becomes a file name. Slashes and the two dot names are refused because they would
    // lead out of the cache folder.
    if (key.empty() || key == "." || key == ".." || key.size() > 200) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

const std::filesystem::path& LocalFileCache::CacheFolder() {
    if (!m_folder) m_folder = std::filesystem::path(GameDefine::Define::dataPath()) / "cache";
    return *m_folder;
}

std::filesystem::path LocalFileCache::PathOf(std::string_view key) {
    if (!IsSafeKey(key)) return {};
    // Lower case, as in the registry, so keys that differ only in case share a file. An empty path
    // tells callers the key was refused.
    return CacheFolder() / Lower(key);
}

bool LocalFileCache::Exists(std::string_view key) {
    const auto path = PathOf(key);
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Meant to follow a successful Exists: a refused key would give the scheme with no path behind it.
std::string LocalFileCache::FileUrl(std::string_view key) {
    return "file://" + PathOf(key).string();
}

bool LocalFileCache::WriteBytes(std::string_view key, std::string_view bytes, bool overwrite) {
    const auto path = PathOf(key);
    if (path.empty()) return false;
    std::error_code ec;
    if (!overwrite && std::filesystem::exists(path, ec)) return false;
    // Replaced whole, so a reader or a crash never meets half a download.
    const std::filesystem::path& folder = CacheFolder();
    const std::string error =
        engine::ReplaceFileUnder(folder.parent_path(), folder.filename() / path.filename(), bytes);
    if (!error.empty()) {
        engine::LogWarning("web cache: the file for {} could not be written: {}", key, error);
        return false;
    }
    return true;
}

// ---- IgnoreTimeScaleTimer ----

double IgnoreTimeScaleTimer::Now() const {
    return GetWorld().GetTime().realtimeSinceStartup;
}

void IgnoreTimeScaleTimer::Play() {
    m_startTime = Now();
    m_pauseTime = 0;
    m_playing = true;
}

void IgnoreTimeScaleTimer::Stop() {
    m_startTime = 0;
    m_pauseTime = 0;
    m_playing = false;
}

void IgnoreTimeScaleTimer::Pause() {
    m_pauseTime = Now();
}

void IgnoreTimeScaleTimer::Resume() {
    // Moves the start forward by the length of the pause: started at 10, paused at 15 and resumed
    // at 25, the start becomes 20, so at 27 time() gives 7.
    if (m_pauseTime > 0) m_startTime += Now() - m_pauseTime;
    m_pauseTime = 0;
}

double IgnoreTimeScaleTimer::time() const {
    return m_playing ? Now() - m_startTime : 0.0;
}

// ---- WWWManager: life ----

WWWManager::~WWWManager() {
    // The comparison keeps the end of a second manager from clearing the pointer to the one in
    // use.
    if (s_instance == this) s_instance = nullptr;
}

WWWManager* WWWManager::Instance() {
    if (s_instance) return s_instance;
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("the web request manager needs a world");
        return nullptr;
    }
    if (WWWManager* found = world->FindComponent<WWWManager>(true)) {
        s_instance = found;
        return found;
    }
    engine::Node* node = world->CreateNode("_WWWManager");
    world->KeepAcrossScenes(node);
    WWWManager* made = node->AddComponent<WWWManager>();
    if (!s_instance) s_instance = made;
    return made;
}

void WWWManager::OnCreate() {
    if (!s_instance) s_instance = this;
    engine::Node* node = GetNode();
    auto* timer = node->GetComponent<IgnoreTimeScaleTimer>();
    if (!timer) timer = node->AddComponent<IgnoreTimeScaleTimer>();
    // A handle instead of a pointer: if the timer component is destroyed, Get() gives null, which
    // the users of the stopwatch test for.
    m_stopwatch = timer->HandleAs<IgnoreTimeScaleTimer>();
    if (!node->Parent()) GetWorld().KeepAcrossScenes(node);
}

void WWWManager::OnDestroy() {
    StopAllLoadWWW();
    if (s_instance == this) s_instance = nullptr;
}

engine::WebClient& WWWManager::Client() {
    if (!m_client) m_client = std::make_shared<engine::WebClient>();
    return *m_client;
}

IgnoreTimeScaleTimer* WWWManager::Stopwatch() {
    return m_stopwatch.Get();
}

// ---- queueing ----

bool WWWManager::LoadWWWAsync(std::string url, std::string key, bool saveToFile, bool keep, bool isPost,
                              int priority, WebRequestCallback callback) {
    m_lastKey = key;
    auto job = std::make_shared<WebRequestJob>();
    job->m_url = std::move(url);
    job->m_key = std::move(key);
    job->m_callback = std::move(callback);
    job->m_saveToFile = saveToFile;
    job->m_keep = keep;
    job->m_isPost = isPost;
    job->m_priority = priority;
    if (isPost) {
        // The fields added since the last posted job belong to this one.
        job->m_body = m_formBody.GetBytes();
        // Cleared so the next post starts with an empty body. A job that is not posted leaves the
        // fields in place for the next one that is.
        m_formBody.ClearText();
        m_formBody.ClearHeaders();
    }
    if (keep && m_registry.Contains(job->m_key))
        m_scheduler.InsertFront(job);
    else
        m_scheduler.Insert(job);
    return true;
}

bool WWWManager::LoadWWWAsync(std::string url, int priority, WebRequestCallback callback) {
    std::string key = MakePrivateKey(url);
    return LoadWWWAsync(std::move(url), std::move(key), false, false, false, priority, std::move(callback));
}

bool WWWManager::LoadWWWAsync(std::string url, std::string key, bool isPost, int priority,
                              WebRequestCallback callback) {
    return LoadWWWAsync(std::move(url), std::move(key), false, false, isPost, priority, std::move(callback));
}

bool WWWManager::LoadWWWAsync(std::string url, bool isPost, WebRequestCallback callback) {
    return LoadWWWAsync(std::move(url), isPost, 0, std::move(callback));
}

bool WWWManager::LoadWWWAsync(std::string url, bool isPost, int priority, WebRequestCallback callback) {
    std::string key = MakePrivateKey(url);
    return LoadWWWAsync(std::move(url), std::move(key), false, false, isPost, priority, std::move(callback));
}

std::string WWWManager::MakePrivateKey(std::string_view url) {
    // The query is cut first, since a slash inside it would mislead the search below:
    // "host/api/dataLoad?p=a/b" gives "dataLoad". A URL ending in a slash gives an empty key,
    // which neither the registry nor the file cache accepts.
    if (const size_t end = url.find_first_of("?#"); end != std::string_view::npos) url = url.substr(0, end);
    const size_t slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

bool WWWManager::IsProtocolPath(std::string_view text) {
    return text.find("http://") != std::string_view::npos ||
           text.find("https://") != std::string_view::npos || text.find("file://") != std::string_view::npos;
}

bool WWWManager::IsSuccessWWWObject(const WebRequestJob& job) {
    // A job that expired has lost its request and so counts as failed.
    return job.m_request && job.m_request->IsDone() && job.m_request->Error().empty();
}

std::string WWWManager::FullUrl(const std::string& url) const {
    return IsProtocolPath(url) ? url : m_baseWebPath + url;
}

// ---- stopping ----

void WWWManager::StopAllLoadWWW() {
    m_countdown = 0;
    // Routines stop before the jobs are cleared; otherwise one could resume on a job that no
    // longer has its request.
    StopAllRoutines();
    m_routine = {};
    m_scheduler.StopAll();
    // HandFinishedJob takes a job off this list before running its callback, so a callback may
    // call this method and still read its own job.
    for (const JobPtr& job : m_finished) {
        job->m_callback = nullptr;
        if (job->m_request) job->m_request->Dispose();
        job->m_request.reset();
    }
    m_finished.clear();
    m_currentJob.reset();
    m_timeoutJob.reset();
}

void WWWManager::StopWWW(std::string_view key) {
    m_countdown = 0;
    m_scheduler.StopByKey(key);
}

std::shared_ptr<EngineWebRequest> WWWManager::LoadMemoryObject(std::string_view key) const {
    JobPtr job = m_registry.Get(key);
    return job ? job->m_request : nullptr;
}

// ---- progress ----

double WWWManager::GetCurrentProgress() const {
    if (!m_currentJob || !m_currentJob->m_request || !m_currentJob->m_request->Error().empty()) return 0.0;
    return m_currentJob->m_request->Progress();
}

bool WWWManager::IsTimeOut() const {
    // Reads the stopwatch, which runs apart from m_countdown, and just reports; the countdown in
    // OnFrame is what expires a job.
    const IgnoreTimeScaleTimer* timer = m_stopwatch.Get();
    return timer && timer->IsPlaying() && IsWWWLoading() && timer->time() > timeout_time;
}

// ---- the frame step ----

void WWWManager::OnFrame() {
    if (m_client) m_client->Poll();
    // Has to come before TakeNext: it zeroes m_countdown, which would otherwise wipe out the limit
    // just set for a newly started job.
    HandFinishedJob();

    if (JobPtr job = m_scheduler.TakeNext()) {
        m_timeoutJob = job;
        m_currentJob = job;
        m_countdown = timeout_time;
        m_routine = StartRoutine(RequestRoutine(job));
    }

    if (m_countdown > 0) {
        // Real time: a request sent while the game is paused (time scale 0) must still time out.
        m_countdown -= GetWorld().GetTime().unscaledDeltaTime;
        if (m_countdown <= 0) {
            m_countdown = 0;
            // The local copy keeps the job alive when the time-out callback calls StopAllLoadWWW,
            // which resets m_timeoutJob.
            if (JobPtr expired = m_timeoutJob) ExpireJob(expired);
        }
    }
    UpdateStopwatch();
}

void WWWManager::HandFinishedJob() {
    if (m_finished.empty()) return;
    JobPtr job = m_finished.front();
    m_finished.pop_front();
    if (!job->m_request) return;
    // A copy, because the callback may drop the request and the error is tested again afterwards.
    const std::string error = job->m_request->Error();
    if (!error.empty()) {
        if (GameBasic* scene = GameBasic::Instance()) {
            scene->ShowLoadingBar(false, 0);
            scene->ShowNoticeMessagebox(error);
        }
    }
    m_countdown = 0;
    if (job->m_callback) {
        // The callback may queue, stop or drop jobs; it gets its own copy of the job to keep.
        WebRequestCallback callback = job->m_callback;
        callback(*job);
    }
    // A kept job goes into the registry with its request, where later jobs with the same key find
    // it. A failed one is not kept, so the next try makes a new transfer.
    if (job->m_keep && error.empty()) {
        m_registry.Add(job);
    } else if (job->m_request) {
        job->m_request->Dispose();
        job->m_request.reset();
    }
}

void WWWManager::StartRequest(const JobPtr& job) {
    // Must run first: it creates m_client if needed, and the request below is built from that
    // pointer.
    engine::WebClient& client = Client();
    std::string address = FullUrl(job->m_url);
    // Only a plain download may come from the cache: a back-end reply always comes from the back end.
    const bool fromCache = !job->m_isPost && m_fileCache.Exists(job->m_key);
    if (fromCache) address = m_fileCache.FileUrl(job->m_key);

    auto request = std::make_shared<EngineWebRequest>(m_client, address);
    std::weak_ptr<EngineWebRequest> weak = request;
    // The client may hold this callback longer than the request lives. The weak pointer lets a
    // late result for a dropped request fall away without keeping the request alive.
    auto done = [weak](const engine::WebResult& result) {
        if (auto r = weak.lock()) {
            r->result_ = result;
            r->done_ = true;
        }
    };
    if (job->m_isPost)
        request->id_ = client.Post(address, job->m_body, kFormContentType, done);
    else
        request->id_ = client.Get(address, done);
    job->m_request = std::move(request);
}

engine::Routine WWWManager::RequestRoutine(JobPtr job) {
    m_timeoutJob = job;
    m_currentJob = job;
    if (JobPtr kept = m_registry.Get(job->m_key)) {
        // Shares the request of the kept job, with no new transfer and no wait.
        job->m_request = kept->m_request;
    } else {
        StartRequest(job);
        // The frame keeps the request alive; the wait holds a plain pointer (GCC 12 destroys a co_await
        // temporary's captures twice when they own something).
        const std::shared_ptr<EngineWebRequest> keep = job->m_request;
        const EngineWebRequest* request = keep.get();
        co_await engine::WaitUntil{[request] { return request->IsDone(); }};
    }
    m_countdown = timeout_time;

    const std::shared_ptr<EngineWebRequest>& request = job->m_request;
    // Errors and empty texts are not stored: StartRequest would find the file and serve it in
    // place of later downloads with that key.
    if (job->m_saveToFile && !job->m_isPost && request && request->IsDone() && request->Error().empty() &&
        !request->Text().empty() && !m_fileCache.Exists(job->m_key))
        m_fileCache.WriteBytes(job->m_key, request->Text(), false);

    // Frees the scheduler's place now; the callback runs in HandFinishedJob, and a slow one there
    // does not hold it.
    m_scheduler.Remove(job);
    // A job without a callback ends here, as does one that StopByKey marked as cancelled.
    if (!job->m_cancelled && job->m_request && job->m_callback) m_finished.push_back(job);
    if (m_currentJob == job) m_currentJob.reset();
    m_routine = {};
}

void WWWManager::ExpireJob(const JobPtr& job) {
    // The routine is waiting on this request, so it is stopped before the request is disposed and
    // taken from the job.
    if (m_routine) StopRoutine(m_routine);
    m_routine = {};
    m_scheduler.Remove(job);
    if (job->m_request) job->m_request->Dispose();
    job->m_request.reset();
    if (m_currentJob == job) m_currentJob.reset();
    if (CallbackTimeOut) {
        // Called through a copy because the callback can replace the original while it runs: the
        // client's time-out fails its handlers, a handler may send a new request, and
        // InstallTimeout then assigns CallbackTimeOut again.
        WebRequestCallback callback = CallbackTimeOut;
        callback(*job);
    }
}

void WWWManager::UpdateStopwatch() {
    IgnoreTimeScaleTimer* timer = Stopwatch();
    if (timer) {
        // A higher start count means a job began since the last step, so the clock restarts from
        // zero even if the manager was not idle in between.
        if (m_seenStartCount < m_scheduler.m_startCount) {
            timer->Stop();
            timer->Play();
        } else if (!IsWWWLoading()) {
            timer->Stop();
        }
    }
    m_seenStartCount = m_scheduler.m_startCount;
}

void WWWManager::OnAppPause(bool paused) {
    IgnoreTimeScaleTimer* timer = Stopwatch();
    if (!timer || !timer->IsPlaying()) return;
    // Leaves the time the app was paused out of the stopwatch, as Resume shifts the start by that
    // much.
    if (paused)
        timer->Pause();
    else
        timer->Resume();
}
