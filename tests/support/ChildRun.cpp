/*
 * Starts the running test program again on the current test alone and waits for it. The caller's
 * values, the new TMPDIR and the inherited environment go to the child in that order, and its exit
 * code comes back as the result.
 */
#include "support/ChildRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

extern char** environ;

namespace tz::test {

int RunCurrentTestInChild(const std::vector<std::string>& environment, const std::filesystem::path& tmp) {
    std::filesystem::create_directories(tmp);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> args = {
        std::filesystem::read_symlink("/proc/self/exe").string(),
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
    std::vector<std::string> env = environment;
    env.push_back("TMPDIR=" + tmp.string());
    // The inherited TMPDIR is left out, so the child sees just the one set above.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    // Pointers are taken only now that both lists are complete: a later push_back could move the
    // strings and leave these dangling.
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tz::test
