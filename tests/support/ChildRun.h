#pragma once
// Kill tests run the game in a child: this test program started afresh on the current test alone (a
// forked copy would wait for ever on a settings writer thread an earlier test started, which a fork
// does not copy), with extra environment values telling it what to do, its own temporary folder and
// its output dropped.
#include <filesystem>
#include <string>
#include <vector>

namespace tz::test {

// The child's exit status; -1 when it did not start or did not exit (a signal).
int RunCurrentTestInChild(const std::vector<std::string>& environment, const std::filesystem::path& tmp);

}  // namespace tz::test
