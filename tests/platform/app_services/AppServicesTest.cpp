#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app_services/AppServices.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

// Puts a stand-in "xdg-open" first on PATH that writes its argument count and
// arguments, one per line, to a file.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vl-open-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    args = dir / "args";
    fs::path opener = dir / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\n"
                          << "out='" << args.string() << "'\n"
                          << "printf '%s\\n' \"$#\" > \"$out\"\n"
                          << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n";
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = getenv("PATH");
    oldPath = path ? path : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    log.setEcho(false);
  }

  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }

  std::vector<std::string> recordedArgs() const {
    std::vector<std::string> lines;
    std::ifstream in(args);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir, args;
  std::string oldPath;
  Log log;
  AppServices app;
};

TEST_F(OpenUrlTest, WebAddressesReachTheOpenerAsOneInertArgument) {
  const std::string pwned = (dir / "pwned").string();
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
  };
  for (const std::string& url : urls) {
    EXPECT_TRUE(app.openUrl(url, log)) << url;
    app.waitForOpeners();
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(fs::exists(pwned)) << url;
    fs::remove(args);
  }
  EXPECT_EQ(app.runningOpeners(), 0u);
}

TEST_F(OpenUrlTest, EverythingElseIsRefusedAndNothingRuns) {
  const std::string urls[] = {
      "javascript:alert(1)",
      "file:///etc/passwd",
      "ftp://example.com/",
      "",
      "-h",
      "--version",
      "mailto:someone@example.com",
      "https://example.com/a b",
      "https://example.com/\n",
      "https://exa\tmple.com/",
      "http:///path",
      "http:example.com",
      "https://:80/",
      "https://example.com:8x/",
      "https://exa$mple.com/",
      "http://" + std::string(3000, 'a') + ".com/",
  };
  for (const std::string& url : urls) {
    std::size_t before = log.lines().size();
    EXPECT_FALSE(app.openUrl(url, log)) << url;
    ASSERT_EQ(log.lines().size(), before + 1) << url;
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
    EXPECT_EQ(log.lines().back().text.rfind("openUrl: refused \"", 0), 0u) << log.lines().back().text;
  }
  app.waitForOpeners();
  EXPECT_FALSE(fs::exists(args));
  EXPECT_TRUE(log.contains("openUrl: refused \"javascript:alert(1)\": only http and https addresses are opened"));
}

TEST_F(OpenUrlTest, MissingOpenerIsAnError) {
  AppServices other({.opener = "vl-no-such-opener"});
  EXPECT_FALSE(other.openUrl("https://example.com/", log));
  EXPECT_TRUE(log.contains(
      "openUrl: could not start vl-no-such-opener for \"https://example.com/\": No such file or directory"));
  EXPECT_EQ(other.runningOpeners(), 0u);
}

TEST(AppServices, QuitRequest) {
  AppServices app;
  EXPECT_FALSE(app.quitRequested());
  app.requestQuit();
  EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace vl
