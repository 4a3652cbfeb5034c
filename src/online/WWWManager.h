#pragma once
// The game's web request manager: it takes jobs (an address, a key, flags and a completion callback),
// runs the one of highest priority at a time as a routine over the engine's web client, counts down a
// time-out and hands each finished job to its callback from its frame step, one job a frame.
//
// Frame step (OnFrame), in this order: the web client is polled (transfers move on; a finished transfer
// lets its routine end in this frame's routine pass); one finished job reaches its callback (after the
// loading bar is hidden and its error text shown, when it failed); the next waiting job starts; the
// time-out countdown runs on real time, so a request sent while the game is paused still times out;
// the stopwatch follows the scheduler.
//
// The local file cache only ever serves plain downloads: a posted job (every back-end call) always goes
// to the network, so a file left in the cache can never stand in for a back-end reply.
//
// One manager lives in the persistent scene; everything runs on the main thread.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/WebRequest.h"

class WWWManager;
struct WebRequestJob;

// One request on the engine's web client, as a job sees it: running until done, then its result.
class EngineWebRequest {
  public:
    EngineWebRequest(std::weak_ptr<engine::WebClient> client, std::string url)
        : client_(std::move(client)), url_(std::move(url)) {}
    ~EngineWebRequest() { Dispose(); }
    EngineWebRequest(const EngineWebRequest&) = delete;
    EngineWebRequest& operator=(const EngineWebRequest&) = delete;

    const std::string& Url() const { return url_; }
    bool IsDone() const { return done_; }
    // Empty while running and after a success; the transport's message or the status line otherwise.
    const std::string& Error() const { return result_.error; }
    int Status() const { return result_.status; }
    const std::string& Text() const { return result_.body; }
    // 0 to 1; 1 once done.
    double Progress() const;
    // Stops a running transfer; its result never arrives. Safe to call twice.
    void Dispose();

  private:
    friend class WWWManager;
    std::weak_ptr<engine::WebClient> client_;  // gone with the manager, which cancels what still runs
    std::string url_;
    engine::WebRequestId id_ = 0;
    bool done_ = false;
    engine::WebResult result_;
};

using WebRequestCallback = std::function<void(WebRequestJob& job)>;

struct WebRequestJob {
    std::shared_ptr<EngineWebRequest> m_request;  // none until the routine creates it
    std::string m_url;
    std::string m_key;
    WebRequestCallback m_callback;
    bool m_saveToFile = false;
    bool m_keep = false;
    bool m_isPost = false;
    std::string m_body;  // the form text taken when a posted job is queued
    int m_priority = 0;
    bool m_cancelled = false;
};

using JobPtr = std::shared_ptr<WebRequestJob>;

// Waiting and running jobs: at most m_maxActive run; waiting jobs by priority, equal ones in arrival order.
class ServerRequestState {
  public:
    int m_maxActive = 1;
    int m_startCount = 0;
    std::vector<JobPtr> m_active;
    std::vector<JobPtr> m_waiting;

    void Insert(const JobPtr& job);
    // Ahead of every waiting job, with the largest priority.
    void InsertFront(const JobPtr& job);
    // The head of the waiting list, now running; none while full or when nothing waits.
    JobPtr TakeNext();
    void Remove(const JobPtr& job);
    bool IsLoading() const { return !m_active.empty(); }
    bool IsFull() const { return static_cast<int>(m_active.size()) >= m_maxActive; }
    int WaitingCount() const { return static_cast<int>(m_waiting.size()); }
    void StopByKey(std::string_view key);
    // Every running and waiting job's request disposed; both lists emptied.
    void StopAll();
    // The download progress of the last running job with exactly this address; 1 when there is none.
    double ProgressOf(std::string_view url) const;
};

// Finished jobs kept in memory by key (compared in lower case).
class RequestRegistry {
  public:
    bool Contains(std::string_view key) const;
    JobPtr Get(std::string_view key) const;
    // A key already present keeps its first job.
    bool Add(const JobPtr& job);
    // True when a kept job of the key had finished: its request is disposed and the entry dropped.
    bool Remove(std::string_view key);

  private:
    std::map<std::string, JobPtr, std::less<>> m_jobs;
};

// The form text the next posted job takes. Nothing is percent-escaped: the back end reads the raw body.
class WebFormBody {
  public:
    void AddField(std::string_view name, std::string_view value);
    void SetHeader(std::string name, std::string value) { m_headers[std::move(name)] = std::move(value); }
    std::string GetBytes() const { return m_text; }
    const std::string& Text() const { return m_text; }
    const std::map<std::string, std::string>& Headers() const { return m_headers; }
    void ClearText() { m_text.clear(); }
    void ClearHeaders() { m_headers.clear(); }

  private:
    std::string m_text;
    std::map<std::string, std::string> m_headers;
};

// Downloaded bodies as files in "<dataPath>/cache". A key is a file name only when it is a plain base
// name (letters, digits, ".", "_" and "-", not "." or ".."); any other key has no file.
class LocalFileCache {
  public:
    const std::filesystem::path& CacheFolder();
    // Empty when the key cannot be a file name.
    std::filesystem::path PathOf(std::string_view key);
    bool Exists(std::string_view key);
    std::string FileUrl(std::string_view key);
    // Creates the folder when missing; a new file only, or replacing one when overwrite is set.
    bool WriteBytes(std::string_view key, std::string_view bytes, bool overwrite);
    static bool IsSafeKey(std::string_view key);

  private:
    std::optional<std::filesystem::path> m_folder;
};

// A stopwatch on the real-time clock, unaffected by the time scale.
class IgnoreTimeScaleTimer : public engine::Component {
    TZ_COMPONENT(IgnoreTimeScaleTimer)
  public:
    double m_startTime = 0;
    double m_pauseTime = 0;

    void Play();
    void Stop();
    void Pause();
    void Resume();
    double time() const;
    bool IsPlaying() const { return m_playing; }

  private:
    double Now() const;
    bool m_playing = false;
};

class WWWManager : public engine::Component {
    TZ_COMPONENT(WWWManager)
  public:
    WWWManager() = default;
    // A copy keeps the settings, never the jobs, the client or the callbacks.
    WWWManager(const WWWManager& o) : Component(o), timeout_time(o.timeout_time) {}
    ~WWWManager() override;

    // The live manager; else the first one in the loaded scenes; else a new persistent "_WWWManager".
    // Null only without a world.
    static WWWManager* Instance();

    // Seconds a started job may take (real time); the back-end client sets 31.
    float timeout_time = 30;
    // Called when a countdown runs out; the expired job's own callback is not called.
    WebRequestCallback CallbackTimeOut;

    // Queues a job; always true. The body of a posted job is the form text, which is then cleared.
    bool LoadWWWAsync(std::string url, std::string key, bool saveToFile, bool keep, bool isPost, int priority,
                      WebRequestCallback callback);
    bool LoadWWWAsync(std::string url, int priority, WebRequestCallback callback);
    bool LoadWWWAsync(std::string url, std::string key, bool isPost, int priority,
                      WebRequestCallback callback);
    bool LoadWWWAsync(std::string url, bool isPost, WebRequestCallback callback);
    bool LoadWWWAsync(std::string url, bool isPost, int priority, WebRequestCallback callback);

    // The last segment of the address path (the part after the last "/", before any "?" or "#").
    static std::string MakePrivateKey(std::string_view url);
    static bool IsProtocolPath(std::string_view text);
    // The job has an engine request and it reports no error.
    static bool IsSuccessWWWObject(const WebRequestJob& job);

    // Ends every job: running and waiting ones are disposed, finished ones dropped without their callbacks.
    void StopAllLoadWWW();
    void StopWWW(std::string_view key);
    void DeleteWWW(std::string_view key) { m_registry.Remove(key); }
    std::shared_ptr<EngineWebRequest> LoadMemoryObject(std::string_view key) const;
    void SetBaseWebPath(std::string text) { m_baseWebPath = std::move(text); }
    const std::string& GetBaseWebPath() const { return m_baseWebPath; }
    WebFormBody& WWWRequest() { return m_formBody; }
    const std::string& LastWWWPrivateKey() const { return m_lastKey; }
    WebRequestJob* GetCurrentWWWObject() const { return m_currentJob.get(); }
    double GetCurrentProgress() const;
    double GetProgressWithPath(std::string_view url) const { return m_scheduler.ProgressOf(url); }
    bool IsWWWLoading() const { return m_scheduler.IsLoading(); }
    bool IsTimeOut() const;

    // The engine's web client this manager runs its jobs on (made on first use; trusts "caFile").
    engine::WebClient& Client();
    LocalFileCache& FileCache() { return m_fileCache; }
    const ServerRequestState& Scheduler() const { return m_scheduler; }
    float Countdown() const { return m_countdown; }
    size_t FinishedCount() const { return m_finished.size(); }

  protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

  private:
    engine::Routine RequestRoutine(JobPtr job);
    void StartRequest(const JobPtr& job);
    void HandFinishedJob();
    void ExpireJob(const JobPtr& job);
    void UpdateStopwatch();
    std::string FullUrl(const std::string& url) const;
    IgnoreTimeScaleTimer* Stopwatch();

    static inline WWWManager* s_instance = nullptr;

    std::shared_ptr<engine::WebClient> m_client;
    float m_countdown = 0;
    RequestRegistry m_registry;
    LocalFileCache m_fileCache;
    ServerRequestState m_scheduler;
    WebFormBody m_formBody;
    std::deque<JobPtr> m_finished;
    std::string m_baseWebPath;
    int m_seenStartCount = 0;
    std::string m_lastKey;
    engine::Handle<IgnoreTimeScaleTimer> m_stopwatch;
    JobPtr m_currentJob;
    JobPtr m_timeoutJob;
    engine::RoutineHandle m_routine;
};
