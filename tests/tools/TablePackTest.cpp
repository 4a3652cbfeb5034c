/*
 * Tests the table packer both through its functions and through its command entry point, which is
 * called in-process with a string stream for the errors. Packing is compared with the openssl
 * command as an independent reference, and unpacking with the original text. Each test works in
 * its own temporary folder with a small configuration file holding the key and IV. The failure
 * tests check the exit code, the message and that the output file is left alone.
 */
#include "tablepack/TablePack.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Crypto.h"

namespace {

namespace fs = std::filesystem;

// Key and IV are 16 bytes each and are used as raw text; only the openssl command needs them in
// hexadecimal, through Hex.
const std::string kKey = "4718205936184027";
const std::string kIv = "tz-dev-table-iv0";

const char* kXmlTable =
    "<Root>\n"
    "  <Table1><Id>8900</Id><bundle>com.example.gem1</bundle><US>$0.99</US><KR>₩1,200</KR></Table1>\n"
    "  <Table1><Id>8901</Id><bundle>com.example.gem2</bundle><US>$4.99</US><JP>¥610</JP></Table1>\n"
    "</Root>\n";

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type keeps bytes from 0x80 up from turning into negative indexes. The character
    // '4' is 0x34 and gives "34".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Returns the first executable match in PATH order. An unset PATH acts as an empty one and gives
// nullopt; empty entries are skipped.
std::optional<fs::path> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        fs::path candidate = fs::path(dir) / name;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Runs a program with fixed arguments (no shell) and returns its standard output, or nullopt when
// it does not exit with 0.
std::optional<std::string> RunProgram(const fs::path& program, std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        // The first argument is the program itself by convention, and execv needs a null pointer
        // at the end. The strings in args are this function's own copies, so handing out writable
        // pointers to them is allowed.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[4096];
    // Reads to the end of the output before waiting for the child: a child that fills the pipe
    // would block forever if the parent waited first. The end is only seen because the parent has
    // closed its own writing end.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal counts as a failure too, as does the 127 the child exits with
    // when execv cannot start the program.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// The folder name joins the process id and the test's name, so tests running at the same time in
// separate processes do not share files.
class TablePackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tz-tablepack-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        config_ = dir_ / "game.json";
        WriteAll(config_, R"({"tableKeyText":")" + kKey + R"(","tableInitVector":")" + kIv + R"("})");
    }
    void TearDown() override { fs::remove_all(dir_); }

    int Run(const fs::path& in, const fs::path& out, const fs::path& config) {
        // Drops the text of an earlier run, so that a test calling this in a loop sees only the
        // latest message.
        err_.str("");
        return tablepack::RunTablePack(
            {"--config", config.string(), "--in", in.string(), "--out", out.string()}, err_);
    }

    fs::path dir_;
    fs::path config_;
    std::ostringstream err_;
};

TEST_F(TablePackTest, PackedTextMatchesOpensslAndReadsBackThroughCrypto) {
    auto openssl = FindOnPath("openssl");
    if (!openssl) GTEST_SKIP() << "the openssl command is not installed";

    const fs::path plainFile = dir_ / "PurchaseTable.xml";
    WriteAll(plainFile, kXmlTable);
    // "-A" puts the Base64 on one line, the form PackTableText is expected to return; a line break
    // in either would fail the exact comparison below.
    auto expected = RunProgram(*openssl, {"enc", "-aes-128-cbc", "-K", Hex(kKey), "-iv", Hex(kIv), "-base64",
                                          "-A", "-in", plainFile.string()});
    ASSERT_TRUE(expected) << "openssl enc failed";

    auto packed = tablepack::PackTableText(kXmlTable, kKey, kIv);
    ASSERT_TRUE(packed);
    EXPECT_EQ(*packed, *expected);

    // The game's side: Base64, then AES with the same key and IV.
    auto bytes = engine::Base64Decode(*packed);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(engine::AesCbcDecrypt(*bytes, kKey, kIv), kXmlTable);
}

TEST_F(TablePackTest, UnpackRepairsBlanksTakenForPlusSigns) {
    // Find a table text whose packing holds a "+", then blank every one as a form decoder would.
    std::string plain = "Id,value\n";
    std::string packed;
    // Key and IV are fixed, so the search is repeatable and ends at the same row in every run.
    // Each new row changes the end of the cipher text and so gives a new chance of a "+".
    for (int row = 0; packed.find('+') == std::string::npos; ++row) {
        plain += std::to_string(row) + ",x\n";
        packed = *tablepack::PackTableText(plain, kKey, kIv);
    }
    std::string blanked = packed;
    std::replace(blanked.begin(), blanked.end(), '+', ' ');
    EXPECT_EQ(tablepack::UnpackTableText(blanked, kKey, kIv), plain);
    // One character less leaves a Base64 length that is not a multiple of four. The next check
    // uses a key of 15 bytes.
    EXPECT_FALSE(tablepack::UnpackTableText(packed.substr(1), kKey, kIv));
    EXPECT_FALSE(tablepack::PackTableText(plain, kKey.substr(1), kIv));
}

TEST_F(TablePackTest, CommandWritesIntoNewFoldersAndRoundTrips) {
    // Holds a comma inside quotes and doubled quotes, which the check must accept and the packing
    // must keep byte for byte.
    const std::string csv = "Id,cost\nint,int\n5500,\"1,000\"\n5501,\"say \"\"hi\"\"\"\n";
    WriteAll(dir_ / "PotentialGoldCSV.csv", csv);
    const fs::path out = dir_ / "resources" / "Data" / "PotentialGoldCSV.txt";
    ASSERT_EQ(Run(dir_ / "PotentialGoldCSV.csv", out, config_), 0) << err_.str();
    EXPECT_EQ(tablepack::UnpackTableText(ReadAll(out), kKey, kIv), csv);
    // Nothing but the output is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(TablePackTest, MalformedTablesFailWithFileAndLineAndKeepTheOldOutput) {
    struct Case {
        const char* file;
        std::string text;
        int line;
        const char* reasonPart;
    } cases[] = {
        {"a.csv", "Id,name\nint,text\n1,\"open\n2,b\n", 3, "not closed"},
        {"b.csv", "Id,name\n1,ab\"c\n", 2, "quote inside an unquoted field"},
        {"c.csv", "Id,name\n1,\"x\"y\n", 2, "after the closing quote"},
        {"d.csv", "Id,name\n1,\"\"\n", 2, "empty quoted field"},
        {"e.csv", "Id,name\nint,text\n1,a", 3, "no line feed"},
        {"f.xml", "<Root>\n<Table1>\n<Id>1</Id>\n</Table2>\n</Root>\n", 4, "mismatch"},
        {"g.xml", "", 1, "No document element"},
        {"h.csv", "Id,name\n1,\xff\xfe\n", 2, "not UTF-8"},
    };
    const fs::path out = dir_ / "out.txt";
    // An existing output shows that a rejected table leaves the last good one in place.
    WriteAll(out, "previous good table");
    for (const Case& c : cases) {
        const fs::path in = dir_ / c.file;
        WriteAll(in, c.text);
        EXPECT_EQ(Run(in, out, config_), 1) << c.file;
        const std::string err = err_.str();
        const std::string prefix = in.string() + ":" + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // message begins with the file and line.
        EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
        EXPECT_NE(err.find(c.reasonPart), std::string::npos) << err;
        EXPECT_EQ(ReadAll(out), "previous good table") << c.file;
    }
}

TEST_F(TablePackTest, BadConfigurationAndUsageFailWithoutShowingTheKey) {
    WriteAll(dir_ / "t.csv", "Id\nint\n1\n");
    // The key here has 15 digits, one too few, and is distinctive enough to search for in the
    // message.
    WriteAll(dir_ / "short.json", R"({"tableKeyText":"123456789012345","tableInitVector":")" + kIv + R"("})");
    EXPECT_EQ(Run(dir_ / "t.csv", dir_ / "o.txt", dir_ / "short.json"), 1);
    EXPECT_NE(err_.str().find("tableKeyText must be 16 bytes"), std::string::npos) << err_.str();
    EXPECT_EQ(err_.str().find("123456789012345"), std::string::npos) << "the key must not be printed";

    // This file does not exist, but the extension is checked before reading, so the run fails on
    // the extension.
    EXPECT_EQ(Run(dir_ / "t.txt", dir_ / "o.txt", config_), 1) << "not a table extension";
    EXPECT_EQ(Run(dir_ / "missing.csv", dir_ / "o.txt", config_), 1);
    // Status 2 marks wrong usage, here a flag without its value and then missing flags; status 1
    // marks a failed run.
    EXPECT_EQ(tablepack::RunTablePack({"--in"}, err_), 2);
    EXPECT_EQ(tablepack::RunTablePack({"--config", config_.string()}, err_), 2);
    EXPECT_FALSE(fs::exists(dir_ / "o.txt"));
}

}  // namespace
