#pragma once
// Shared pieces of test fixtures: a temporary folder that lives as long as the test program, and the
// fixed moment the clock-driven fixtures start from.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace tz::test {

// "<temp>/<prefix><pid>", created at once and removed when the object goes (hold it in a static).
class ProgramTempFolder {
  public:
    explicit ProgramTempFolder(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ProgramTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ProgramTempFolder(const ProgramTempFolder&) = delete;
    ProgramTempFolder& operator=(const ProgramTempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// 2024-03-10 12:00:00 UTC.
inline std::chrono::system_clock::time_point TestNoon() {
    using namespace std::chrono;
    return sys_days{year{2024} / March / 10} + hours{12};
}

}  // namespace tz::test
