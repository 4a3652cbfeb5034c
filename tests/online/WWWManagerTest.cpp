// The request manager's scheduling, form body, memory registry and file cache.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OnlineFixture.h"

namespace tz::test {
namespace {

// Runs the request manager against a local back end and steps the world's frames until the queued
// jobs have called back. The name passed to Url is also the name a canned reply is registered
// under, and for plain downloads the name of the cache file that can answer instead. Callbacks run
// while frames are stepped, so each test collects results through captured references and waits
// with StepUntil before checking them. Queue, form body, memory objects and file cache all hang
// off the one manager instance, so the order of calls within a test matters.
class WWWManagerTest : public OnlineFixture {
  protected:
    WWWManager& Manager() { return *WWWManager::Instance(); }
    std::string Url(const char* name) const { return backend_->BaseUrl() + "/api/" + name; }
};

TEST_F(WWWManagerTest, HigherPriorityStartsFirstAndCallbacksComeOneAFrame) {
    for (const char* name : {"first", "low", "high", "low2"}) Backend().SetReply(name, name);
    std::vector<std::string> order;
    std::vector<uint64_t> frames;
    auto record = [&](WebRequestJob& job) {
        order.push_back(job.m_request->Text());
        frames.push_back(World().GetTime().frameCount);
    };
    Manager().LoadWWWAsync(Url("first"), 0, record);
    // Stepping one frame takes "first" out of the queue before the others arrive. Without it
    // "high" would compete with "first" and could be started ahead of it.
    Step(1);  // "first" runs
    ASSERT_TRUE(Manager().IsWWWLoading());
    Manager().LoadWWWAsync(Url("low"), 0, record);
    Manager().LoadWWWAsync(Url("high"), 5, record);
    Manager().LoadWWWAsync(Url("low2"), 0, record);
    // The job already running is not counted, so "low", "high" and "low2" make 3.
    EXPECT_EQ(Manager().Scheduler().WaitingCount(), 3);
    ASSERT_TRUE(StepUntil([&] { return order.size() == 4; }));
    // Priority 5 passes both jobs at 0, and equal priorities keep the order they were requested
    // in: "low" before "low2".
    EXPECT_EQ(order, (std::vector<std::string>{"first", "high", "low", "low2"}));
    // The comparison is strict, so two callbacks delivered in the same frame fail here.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i], frames[i - 1]);
}

TEST_F(WWWManagerTest, FormBodyBelongsToTheNextPostedJob) {
    Backend().SetReply("form", R"({"result":1})");
    Manager().WWWRequest().AddField("a", "1");
    // The characters "+", "/" and "=" show that values are joined as they are, without
    // percent-encoding.
    Manager().WWWRequest().AddField("b", "2+/=");
    int done = 0;
    Manager().LoadWWWAsync(Url("form"), true, [&](WebRequestJob&) { ++done; });
    // The fields move into the job when it is queued, not when it is sent. That is why a second
    // post queued straight away starts with an empty form.
    EXPECT_TRUE(Manager().WWWRequest().Text().empty());
    Manager().LoadWWWAsync(Url("form"), true, [&](WebRequestJob&) { ++done; });
    ASSERT_TRUE(StepUntil([&] { return done == 2; }));
    const auto requests = Backend().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rawBody, "a=1&b=2+/=");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].rawBody, "");
}

TEST_F(WWWManagerTest, CacheServesPlainDownloadsOnlyAndKeptJobsComeFromMemory) {
    Backend().SetReply("picture", "from the network");
    Backend().SetReply("dataLoad", R"({"result":1,"data":"network"})");
    ASSERT_TRUE(Manager().FileCache().WriteBytes("picture", "from the cache", false));
    ASSERT_TRUE(Manager().FileCache().WriteBytes("dataLoad", R"({"result":1,"data":"forged"})", false));
    EXPECT_FALSE(Manager().FileCache().WriteBytes("picture", "again", false));  // a new file only
    // A name that would lead out of the cache folder is refused even when overwriting is allowed.
    EXPECT_FALSE(Manager().FileCache().WriteBytes("..", "x", true));

    std::vector<std::string> bodies;
    auto record = [&](WebRequestJob& job) { bodies.push_back(job.m_request->Text()); };
    Manager().LoadWWWAsync(Url("picture"), 0, record);
    Manager().LoadWWWAsync(Url("dataLoad"), true, record);
    ASSERT_TRUE(StepUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies[0], "from the cache");
    EXPECT_EQ(bodies[1], R"({"result":1,"data":"network"})");  // a posted job always goes out
    // Two jobs finished but one request went out: the posted one. The picture was answered from
    // disk.
    EXPECT_EQ(Backend().RequestCount(), 1u);

    // A kept job's second request under its key is answered from memory, ahead of the waiting ones.
    Backend().SetReply("kept", "kept body");
    bodies.clear();
    // Neither the file cache nor memory holds "kept" yet, so this first load goes to the back end
    // and leaves its job in memory.
    Manager().LoadWWWAsync(Url("kept"), "kept", false, true, false, 0, record);
    ASSERT_TRUE(StepUntil([&] { return bodies.size() == 1; }));
    Step(2);
    const size_t sent = Backend().RequestCount();
    Manager().LoadWWWAsync(Url("picture"), 0, record);
    // The key differs only in case from the one stored, and it still has to find the kept job.
    Manager().LoadWWWAsync(Url("kept"), "KEPT", false, true, false, 0, record);
    ASSERT_TRUE(StepUntil([&] { return bodies.size() == 3; }));
    // The kept job calls back before the picture although the picture was requested first.
    EXPECT_EQ(bodies[1], "kept body");
    EXPECT_EQ(bodies[2], "from the cache");
    EXPECT_EQ(Backend().RequestCount(), sent);
    ASSERT_NE(Manager().LoadMemoryObject("kept"), nullptr);
    Manager().DeleteWWW("kept");
    EXPECT_EQ(Manager().LoadMemoryObject("kept"), nullptr);
}

// A download kept in the cache replaces its file whole, and never writes through a link planted in its
// place.
TEST_F(WWWManagerTest, CachedFilesAreReplacedWholeAndNeverThroughALink) {
    LocalFileCache& cache = Manager().FileCache();
    ASSERT_TRUE(cache.WriteBytes("picture", "old picture", false));
    // The new text is shorter on purpose: writing over the old bytes without truncating would
    // leave "new picture".
    ASSERT_TRUE(cache.WriteBytes("picture", "new", true));
    const std::filesystem::path folder = cache.CacheFolder();
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(folder / "picture"), "new");

    const std::filesystem::path outside = OnlineTestFolder() / "outside.txt";
    { std::ofstream(outside) << "keep me"; }
    std::filesystem::create_symlink(outside, folder / "linked");
    // Overwriting is allowed here, so the refusal comes from the link itself. The next check shows
    // that its target kept its text.
    EXPECT_FALSE(cache.WriteBytes("linked", "planted", true));
    EXPECT_EQ(read(outside), "keep me");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"linked", "picture"}));  // no temporary file left
    std::filesystem::remove(outside);
}

TEST_F(WWWManagerTest, FailedRequestShowsItsErrorOnceThenCallsBack) {
    Backend().FailNext(1, testsupport::LocalBackend::Failure::Http404);
    int calls = 0;
    size_t messagesAtCallback = 0;
    Manager().LoadWWWAsync(Url("missing"), 0, [&](WebRequestJob& job) {
        ++calls;
        // The count is taken inside the callback, because a count taken afterwards could not tell
        // whether the message came before or after it.
        messagesAtCallback = Scene().MessageCount();
        EXPECT_FALSE(WWWManager::IsSuccessWWWObject(job));
    });
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    // A few more frames give a repeated callback or a second notice the chance to show up.
    Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(messagesAtCallback, 1u);
    ASSERT_EQ(Scene().notices.size(), 1u);
    EXPECT_NE(Scene().notices[0].find("404"), std::string::npos);
    EXPECT_GE(Scene().loadingBarHides, 1);
}

}  // namespace
}  // namespace tz::test
