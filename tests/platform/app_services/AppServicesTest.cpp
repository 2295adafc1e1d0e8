/*
 * Checks which addresses AppServices passes to an external opener program, what it logs when it
 * refuses or fails, and how it treats openers that are still running. The fixture places a
 * recording script first on PATH, so a test calls openUrl, waits for the opener to finish and then
 * reads the recorded arguments from a file. That wait must come before the file is read, since the
 * script runs as a separate process. Refusals are observed through the log and through the absence
 * of the file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.hpp"
#include "platform/app_services/AppServices.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

// Puts a stand-in "xdg-open" first on PATH that writes its argument count and
// arguments, one per line, to a file.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    args = dir / "args";
    fs::path opener = dir / "xdg-open";
    // The count comes first, so an address split into two arguments would be recorded as 2 instead
    // of 1. The stream is a temporary that closes at the end of the statement, so the script is
    // fully written before it is made executable.
    std::ofstream(opener) << "#!/bin/sh\n"
                          << "out='" << args.string() << "'\n"
                          << "printf '%s\\n' \"$#\" > \"$out\"\n"
                          << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n";
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = getenv("PATH");
    oldPath = path ? path : "";
    // The previous search path stays behind the folder, so other programs can still be found while
    // xdg-open resolves to the script.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    log.setEcho(false);
  }

  void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

  std::vector<std::string> recordedArgs() const {
    std::vector<std::string> lines;
    std::ifstream in(args);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Must stay declared before dir, which is initialized from it; members are constructed in
  // declaration order.
  const test::TempFolder folder{"vl-open"};
  const fs::path dir = folder.path();
  fs::path args;
  std::string oldPath;
  Log log;
  AppServices app;
};

// An upper limit for waits that are expected to succeed, long enough for a heavily loaded machine.
constexpr std::chrono::seconds kGenerous{60};

TEST_F(OpenUrlTest, WebAddressesReachTheOpenerAsOneInertArgument) {
  const std::string pwned = (dir / "pwned").string();
  // Several entries carry shell syntax that would create the pwned file if a shell interpreted the
  // address. They use ${IFS} as the separator because an address with a real space is refused. The
  // rest cover accepted forms: upper-case scheme and host, user part, bracketed IPv6, ports 1 and
  // 65535, and a query directly after the host.
  const std::string urls[] = {
      "https://example.com/",
      "HTTP://Example.COM:8080/path?q=1#top",
      "https://example.com/a;touch${IFS}" + pwned,
      "https://example.com/$(touch${IFS}" + pwned + ")",
      "https://example.com/`touch${IFS}" + pwned + "`",
      "https://example.com/?a=1&&touch${IFS}" + pwned,
      "https://example.com/'\"quoted\"'|touch${IFS}" + pwned,
      "https://example.com/a%20b%3Bc",
      "http://user@[::1]:8000/",
      "https://www.example-site.co.uk:1",
      "https://192.168.0.1:65535/page",
      "http://[::ffff:192.0.2.1]/",
      "https://example.com?q=a:b@c",
  };
  for (const std::string& url : urls) {
    EXPECT_TRUE(app.openUrl(url, log)) << url;
    EXPECT_TRUE(app.waitForOpeners(kGenerous));
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(fs::exists(pwned)) << url;
    // Removed so that the next address cannot pass on the record left by this one.
    fs::remove(args);
  }
  EXPECT_EQ(app.runningOpeners(), 0u);
}

TEST_F(OpenUrlTest, EverythingElseIsRefusedWithTheReasonAndNothingRuns) {
  const std::string scheme = "only http and https addresses are opened";
  const std::string badHost = "its host is not valid (letters, digits, dots and hyphens, or a bracketed address)";
  const std::string badPort = "its port is not a number from 1 to 65535";
  const std::string unprintable = "it contains a space, a control character or a byte outside ASCII";
  // The rows also fix which reason is given when several could apply: a backslash is reported
  // before the host is judged. Ports are held to their form as well as their value, so 000443 is
  // refused although it equals 443, and the twenty-digit port, too big for 64 bits, must not wrap
  // into the valid range.
  const struct {
    std::string url;
    std::string why;
  } cases[] = {
      {"javascript:alert(1)", scheme},
      {"file:///etc/passwd", scheme},
      {"ftp://example.com/", scheme},
      {"mailto:someone@example.com", scheme},
      {"-h", scheme},
      {"--version", scheme},
      {"", "it is empty"},
      {"http://" + std::string(3000, 'a') + ".com/", "it is longer than 2048 bytes"},
      {"https://example.com/a b", unprintable},
      {"https://example.com/\n", unprintable},
      {"https://exa\tmple.com/", unprintable},
      {"https://ex\xc3\xa4mple.com/", unprintable},
      {"http:///path", "it has no host"},
      {"http:example.com", "it has no host"},
      {"https://:80/", "it has no host"},
      {"https://exa$mple.com/", badHost},
      {"https://exa_mple.com/", badHost},
      {"https://example.com%2eevil/", badHost},
      {"https://[12]/", badHost},
      {"https://[::1/", badHost},
      {"https://[::1]x/", badHost},
      {"https://[::g]/", badHost},
      {"https://evil.example\\@good.example/", "it contains a backslash"},
      {"https://example.com/a\\b", "it contains a backslash"},
      {"https://example.com:8x/", badPort},
      {"https://example.com:/", badPort},
      {"https://example.com:0/", badPort},
      {"https://example.com:65536/", badPort},
      {"https://example.com:000443/", badPort},
      {"https://example.com:99999999999999999999/", badPort},
      {"https://[::1]:/", badPort},
      {"https://[::1]:70000/", badPort},
  };
  for (const auto& c : cases) {
    // Taken before each call so that a refusal has to add exactly one line, neither none nor
    // several.
    std::size_t before = log.lines().size();
    EXPECT_FALSE(app.openUrl(c.url, log)) << c.url;
    ASSERT_EQ(log.lines().size(), before + 1) << c.url;
    const LogLine& line = log.lines().back();
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_TRUE(line.text.starts_with("openUrl: refused \"")) << line.text;
    EXPECT_TRUE(line.text.ends_with("\": " + c.why)) << line.text;
  }
  // Waiting first matters: an opener started by mistake could otherwise write its file after the
  // check.
  EXPECT_TRUE(app.waitForOpeners(kGenerous));
  EXPECT_FALSE(fs::exists(args));
  EXPECT_TRUE(log.contains("openUrl: refused \"javascript:alert(1)\": only http and https addresses are opened"));
}

// A browser that keeps its launcher in the foreground: the opener runs until
// it is told to stop.
TEST_F(OpenUrlTest, AnOpenerThatKeepsRunningDoesNotHoldUpTheEnd) {
  const fs::path fifo = dir / "stop";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path pidFile = dir / "pid";
  // Opening a FIFO for reading blocks until a writer appears, so the script hangs at its read. The
  // pid file is written before that and serves as the sign that the script has started.
  std::ofstream(dir / "slow-open") << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nread line < '"
                                   << fifo.string() << "'\n";
  fs::permissions(dir / "slow-open", fs::perms::owner_all);
  {
    AppServices slow({.opener = "slow-open"});
    ASSERT_TRUE(slow.openUrl("https://example.com/", log));
    // The short wait has to time out and report false, leaving the opener counted as running.
    EXPECT_FALSE(slow.waitForOpeners(std::chrono::milliseconds(20)));
    EXPECT_EQ(slow.runningOpeners(), 1u);
  }  // returns with the opener still running
  // It runs on by itself; let it end.
  for (int i = 0; i < 6000 && !fs::exists(pidFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Opening for writing blocks until the script has the FIFO open for reading; the newline then
  // completes its read and the script exits.
  int fd = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "\n", 1), 1);
  ::close(fd);
}

TEST_F(OpenUrlTest, MissingOpenerIsAnError) {
  AppServices other({.opener = "vl-no-such-opener"});
  // The failed start is known before openUrl returns, so the caller gets false and the log carries
  // the system's error text.
  EXPECT_FALSE(other.openUrl("https://example.com/", log));
  EXPECT_TRUE(log.contains(
      "openUrl: could not start vl-no-such-opener for \"https://example.com/\": No such file or directory"));
  EXPECT_EQ(other.runningOpeners(), 0u);
}

TEST(AppServices, QuitRequest) {
  AppServices app;
  EXPECT_FALSE(app.quitRequested());
  // The request is only remembered for a later query; execution simply continues after it.
  app.requestQuit();
  EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace vl
