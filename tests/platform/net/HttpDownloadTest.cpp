// Downloads against the local test server: the fault matrix, the frame in
// which a download ends, sequences that await one, and aborts.
#include "platform/net/HttpDownload.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/HttpDownloadService.h"
#include "platform/net/TestHttpServer.h"

namespace hl {
namespace {

using test::HttpRoute;
using test::TestHttpServer;

// Steps until the download ends; at most `frames` frames.
void Await(World& world, const std::shared_ptr<HttpDownload>& dl, int frames = 600) {
  // Running out of frames is not reported here, so callers check the outcome themselves. A
  // download that has already ended costs no step.
  for (int i = 0; i < frames && !dl->IsDone(); ++i) world.Step(1.0 / 60);
}

// Repeats the alphabet, so Bytes(28) ends in "zab". Unlike a run of one letter, this makes a
// swapped or shifted piece of a body show up in a comparison.
std::string Bytes(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

// One row of the fault matrix. The expected outcome decides which of the last two fields is
// checked: `body` must match exactly, while `errorPart` need only occur somewhere in the message.
struct FaultCase {
  const char* name;
  std::function<std::string(TestHttpServer&)> setUp;  // gives the address to fetch
  HttpDownloadOptions options;
  Outcome outcome;
  std::string errorPart;  // for failures
  std::string body;       // for successes
};

// The stall limit of 0.4 s lies between the 0.05 s gaps of the matrix's trickling routes, which
// must not trip it, and the 5 s silences, which must.
HttpDownloadOptions Fast() {
  HttpDownloadOptions o;
  o.connectTimeout = 2;
  o.stallTimeout = 0.4;
  return o;
}

// Builds on Fast so that a capped row differs from the others only in its size limit. The rows
// place bodies at 1000 bytes, which passes, and at 5000, which fails.
HttpDownloadOptions Capped(std::size_t bytes) {
  HttpDownloadOptions o = Fast();
  o.maxBytes = bytes;
  return o;
}

TEST(HttpDownloadTest, FaultMatrix) {
  const std::string json = R"({"Version": 3, "AppsList-Android": []})";
  // The row using this sends 400 bytes, 4 at a time and 0.05 s apart: 100 pieces, about 5 s. Each
  // gap is far below the stall limit, so only the overall limit of 0.5 s can end it.
  HttpDownloadOptions trickleCapped = Fast();
  trickleCapped.totalTimeout = 0.5;
  HttpDownloadOptions oneRedirect = Fast();
  oneRedirect.maxRedirects = 1;
  const std::vector<FaultCase> cases = {
      {"plain file", [&](TestHttpServer& s) { s.Serve("/a.json", json); return s.Url("/a.json"); }, Fast(),
       Outcome::Succeeded, "", json},
      {"empty body", [](TestHttpServer& s) { s.Serve("/e", ""); return s.Url("/e"); }, Fast(), Outcome::Succeeded,
       "", ""},
      {"malformed JSON is still the file", [](TestHttpServer& s) { s.Serve("/m", "{\"Version\": "); return s.Url("/m"); },
       Fast(), Outcome::Succeeded, "", "{\"Version\": "},
      {"404", [](TestHttpServer& s) { s.Fault("/x", HttpRoute::Status(404, "<html>gone</html>")); return s.Url("/x"); },
       Fast(), Outcome::Failed, "HTTP error 404", ""},
      {"unknown path", [](TestHttpServer& s) { return s.Url("/nothing-here"); }, Fast(), Outcome::Failed,
       "HTTP error 404", ""},
      {"500", [](TestHttpServer& s) { s.Fault("/x", HttpRoute::Status(500)); return s.Url("/x"); }, Fast(),
       Outcome::Failed, "HTTP error 500", ""},
      {"connection refused", [](TestHttpServer&) { return TestHttpServer::RefusedUrl("/a.json"); }, Fast(),
       Outcome::Failed, "", ""},
      {"stall past the timeout",
       [](TestHttpServer& s) { s.Fault("/x", HttpRoute::StallAfter(Bytes(1000), 100, 5)); return s.Url("/x"); },
       Fast(), Outcome::Failed, "stalled", ""},
      {"no answer at all", [](TestHttpServer& s) { s.Fault("/x", HttpRoute::NoAnswer(5)); return s.Url("/x"); },
       Fast(), Outcome::Failed, "stalled", ""},
      {"body cut short",
       [](TestHttpServer& s) { s.Fault("/x", HttpRoute::CutShortBody(Bytes(1000), 400)); return s.Url("/x"); },
       Fast(), Outcome::Failed, "", ""},
      {"oversized with Content-Length", [](TestHttpServer& s) { s.Serve("/big", Bytes(5000)); return s.Url("/big"); },
       Capped(1000), Outcome::Failed, "larger than the limit of 1000 bytes", ""},
      {"oversized without Content-Length",
       [](TestHttpServer& s) { s.Fault("/big", HttpRoute::NoLengthBody(Bytes(5000))); return s.Url("/big"); },
       Capped(1000), Outcome::Failed, "larger than the limit of 1000 bytes", ""},
      {"exactly at the cap", [](TestHttpServer& s) { s.Serve("/cap", Bytes(1000)); return s.Url("/cap"); },
       Capped(1000), Outcome::Succeeded, "", Bytes(1000)},
      {"no Content-Length within the cap",
       [](TestHttpServer& s) { s.Fault("/n", HttpRoute::NoLengthBody(Bytes(700))); return s.Url("/n"); },
       Capped(1000), Outcome::Succeeded, "", Bytes(700)},
      {"slow trickle that never stalls",
       [](TestHttpServer& s) { s.Fault("/t", HttpRoute::TrickleBody(Bytes(40), 4, 0.05)); return s.Url("/t"); },
       Fast(), Outcome::Succeeded, "", Bytes(40)},
      {"slow trickle past the overall deadline",
       [](TestHttpServer& s) { s.Fault("/t", HttpRoute::TrickleBody(Bytes(400), 4, 0.05)); return s.Url("/t"); },
       trickleCapped, Outcome::Failed, "timed out", ""},
      {"redirect followed",
       [](TestHttpServer& s) {
         // The redirect itself has an empty body, so finding this text in the result proves that
         // the second request was made.
         s.Serve("/real", "moved here");
         s.Fault("/old", HttpRoute::RedirectTo(s.Url("/real")));
         return s.Url("/old");
       },
       Fast(), Outcome::Succeeded, "", "moved here"},
      {"too many redirects",
       [](TestHttpServer& s) {
         // Two hops lead to the body, /a to /b and /b to /real, one more than the single redirect
         // that `oneRedirect` allows.
         s.Serve("/real", "moved here");
         s.Fault("/b", HttpRoute::RedirectTo(s.Url("/real")));
         s.Fault("/a", HttpRoute::RedirectTo(s.Url("/b")));
         return s.Url("/a");
       },
       oneRedirect, Outcome::Failed, "", ""},
      {"redirect loop", [](TestHttpServer& s) { s.Fault("/loop", HttpRoute::RedirectTo(s.Url("/loop"))); return s.Url("/loop"); },
       Fast(), Outcome::Failed, "", ""},
      {"redirect to a local file",
       [](TestHttpServer& s) { s.Fault("/evil", HttpRoute::RedirectTo("file:///etc/hostname")); return s.Url("/evil"); },
       Fast(), Outcome::Failed, "", ""},
      {"unsupported scheme", [](TestHttpServer&) { return std::string("ftp://127.0.0.1/a.json"); }, Fast(),
       Outcome::Failed, "only http, https and file", ""},
      {"bare path", [](TestHttpServer&) { return std::string("/etc/hostname"); }, Fast(), Outcome::Failed,
       "only http, https and file", ""},
  };
  // Each row gets its own server and world, so rows can reuse a path such as /x without seeing
  // another row's route. The world is declared after the server and therefore goes away first.
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestHttpServer server;
    ASSERT_TRUE(server.ok());
    World world;
    // The route is installed while the arguments are evaluated, so it is in place before the
    // transfer can ask for it.
    auto dl = HttpDownload::Start(world, c.setUp(server), c.options);
    Await(world, dl);
    // A wrong outcome ends the whole test, not just this row, because the checks below are chosen
    // by the expected outcome and would mislead. The trace names the row.
    ASSERT_EQ(dl->outcome(), c.outcome) << dl->error();
    if (c.outcome == Outcome::Succeeded) {
      EXPECT_EQ(dl->data(), c.body);
      EXPECT_TRUE(dl->error().empty());
    } else {
      EXPECT_FALSE(dl->error().empty());
      // An empty `errorPart` is found at position 0 of any string, so such rows only require that
      // there is some message.
      EXPECT_NE(dl->error().find(c.errorPart), std::string::npos) << dl->error();
    }
  }
}

// Every transfer has an overall deadline, the world's setting unless the
// options set one: a server that trickles a byte now and then (never
// stalling) cannot hold a headless world, which waits for its downloads.
TEST(HttpDownloadTest, EveryTransferEndsAtTheWorldsDeadline) {
  TestHttpServer server;
  ASSERT_TRUE(server.ok());
  server.Fault("/trickle", HttpRoute::TrickleBody(Bytes(2000), 1, 0.2));  // 400 s in all
  World world;
  // An address with an unsupported scheme still yields a download whose options are filled in, so
  // the default can be read without any transfer.
  EXPECT_EQ(HttpDownload::Start(world, "ftp://x/")->options().totalTimeout, HttpDownload::kDefaultDeadline);
  ASSERT_TRUE(world.app().SetSetting(HttpDownload::kDeadlineSetting, "1.5"));
  // Zero and text that is no number are refused, and the 1.5 set before must survive both
  // attempts, which the download started below confirms.
  EXPECT_FALSE(world.app().SetSetting(HttpDownload::kDeadlineSetting, "0"));
  EXPECT_FALSE(world.app().SetSetting(HttpDownload::kDeadlineSetting, "soon"));
  world.Step(1.0 / 60);
  auto dl = HttpDownload::Start(world, server.Url("/trickle"));  // default stall timeout: 15 s
  EXPECT_EQ(dl->options().totalTimeout, 1.5);
  world.Step(1.0 / 60);  // headless: waits for the transfer, which ends at its deadline
  ASSERT_EQ(dl->outcome(), Outcome::Failed);
  // The message has to name the deadline, because a failure alone could also come from another
  // limit.
  EXPECT_NE(dl->error().find("deadline of 1.5 s"), std::string::npos) << dl->error();
  // An explicit limit wins over the world's setting, which is still 1.5 at this point.
  HttpDownloadOptions own;
  own.totalTimeout = 0.3;
  EXPECT_EQ(HttpDownload::Start(world, server.Url("/trickle"), own)->options().totalTimeout, 0.3);
}

TEST(HttpDownloadTest, AConnectionThatNeverCompletesEndsAtTheConnectTimeout) {
  test::BlackHoleListener hole;
  HttpDownloadOptions o;
  // The connect limit is far below the stall limit, so it is the one that runs out first while the
  // connection hangs.
  o.connectTimeout = 0.3;
  o.stallTimeout = 5;
  World world;
  auto dl = HttpDownload::Start(world, hole.Url("/a.json"), o);
  Await(world, dl);
  EXPECT_EQ(dl->outcome(), Outcome::Failed);
  EXPECT_NE(dl->error().find("timed out"), std::string::npos) << dl->error();
}

TEST(HttpDownloadTest, TheBodyOfAnErrorStatusIsNeverData) {
  TestHttpServer server;
  server.Fault("/x", HttpRoute::Status(404, "<html>not the picture</html>"));
  World world;
  auto dl = HttpDownload::Start(world, server.Url("/x"));
  Await(world, dl);
  EXPECT_EQ(dl->outcome(), Outcome::Failed);
  // The status stays readable after the failure, though the body that came with it is dropped.
  EXPECT_EQ(dl->status(), 404);
  EXPECT_EQ(dl->bytesReceived(), 0u);  // the error page was not kept
}

TEST(HttpDownloadTest, FileAddresses) {
  std::string folder = MakeTempFolder("net-test-");
  // The space and the # test the escaping in FileAddress: left as it is, a # begins the fragment
  // of a URL and would cut the path short.
  std::string path = folder + "/with space #1.json";
  // The temporary stream closes at the end of this statement, so the content is on disk before the
  // download opens the file.
  std::ofstream(path, std::ios::binary) << "{\"a\": 1}";
  World world;
  auto ok = HttpDownload::Start(world, HttpDownload::FileAddress(path));
  auto missing = HttpDownload::Start(world, HttpDownload::FileAddress(folder + "/none.json"));
  Await(world, ok);
  Await(world, missing);
  EXPECT_EQ(ok->outcome(), Outcome::Succeeded) << ok->error();
  EXPECT_EQ(ok->data(), "{\"a\": 1}");
  EXPECT_EQ(missing->outcome(), Outcome::Failed);
  // Both downloads have been awaited by now, so nothing still reads from the folder.
  RemoveFolder(folder);
}

// Headless runs see a download end in the frame after its start, however
// fast or slow the transfer, so runs replay frame for frame.
TEST(HttpDownloadTest, HeadlessDownloadsEndInTheFrameAfterTheirStart) {
  TestHttpServer server;
  server.Serve("/fast", "quick");
  // Three pieces of two bytes, 0.1 s apart, take about 0.3 s, so this transfer is still running
  // after the sleep below and the single step has to wait for it.
  server.Fault("/slow", HttpRoute::TrickleBody("slowly", 2, 0.1));
  World world;
  world.Step(1.0 / 60);
  auto fast = HttpDownload::Start(world, server.Url("/fast"));
  auto slow = HttpDownload::Start(world, server.Url("/slow"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the fast transfer is over by now
  EXPECT_FALSE(fast->IsDone());  // but its end only reaches the game in a frame
  world.Step(1.0 / 60);
  EXPECT_EQ(fast->outcome(), Outcome::Succeeded);
  EXPECT_EQ(slow->outcome(), Outcome::Succeeded);
  EXPECT_EQ(slow->data(), "slowly");
}

// The front end's world polls: a frame never waits for a transfer.
TEST(HttpDownloadTest, AWorldWithADisplayKeepsSteppingWhileATransferRuns) {
  TestHttpServer server;
  // Six single bytes, 0.1 s apart, keep the transfer going for about 0.6 s, far longer than three
  // frames that do not wait.
  server.Fault("/slow", HttpRoute::TrickleBody("slowly", 1, 0.1));
  World world(WorldOptions{.headless = false});
  auto dl = HttpDownload::Start(world, server.Url("/slow"));
  world.StepFrames(3);
  EXPECT_FALSE(dl->IsDone());
  // Stepping advances game time, not the clock the server runs on, so each round also sleeps. The
  // 400 rounds allow at least 2 s for a transfer of about 0.6 s.
  for (int i = 0; i < 400 && !dl->IsDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    world.Step(1.0 / 60);
  }
  EXPECT_EQ(dl->outcome(), Outcome::Succeeded) << dl->error();
  EXPECT_EQ(dl->data(), "slowly");
}

// Records the frame in which its download starts and the frame in which its sequence resumes, so
// that a test can compare the two.
class Fetcher : public Component {
  HL_COMPONENT(Fetcher)
 public:
  std::string url;
  std::vector<std::string> log;
  Sequence Fetch() {
    auto dl = HttpDownload::Start(world(), url);
    log.push_back("start " + std::to_string(world().time().frameCount()));
    // The sequence is suspended here until the download ends. Its local `dl` lives on in the
    // coroutine, so the result can be read after resuming.
    co_await dl;
    log.push_back(std::string(OutcomeName(dl->outcome())) + " " + std::to_string(world().time().frameCount()) +
                  (dl->outcome() == Outcome::Succeeded ? " " + dl->data() : " " + dl->error()));
  }
};

TEST(HttpDownloadTest, ASequenceResumesInTheFrameTheDownloadEnds) {
  TestHttpServer server;
  server.Serve("/d.json", "{}");
  World world;
  auto* f = world.CreateObject("F")->AddComponent<Fetcher>();
  f->url = server.Url("/d.json");
  world.Step(1.0 / 60);
  f->StartSequence(f->Fetch(), "Fetch");
  // One frame would be enough; the spare ones let a late resume show up as a wrong frame number
  // instead of a missing entry.
  world.StepFrames(3);
  // Stops the test if an entry is missing, since the lines below index into the log.
  ASSERT_EQ(f->log.size(), 2u);
  // Frame 1 is the one already stepped, so the sequence must run up to its first wait inside
  // StartSequence, not in the next frame.
  EXPECT_EQ(f->log[0], "start 1");
  EXPECT_EQ(f->log[1], std::string(OutcomeName(Outcome::Succeeded)) + " 2 {}");
}

TEST(HttpDownloadTest, AbortEndsAtOnceAndTheWorldNeverWaitsForAStalledServer) {
  TestHttpServer server;
  // The silence of 30 s outlasts the test, so neither download can end by being answered.
  server.Fault("/stall", HttpRoute::NoAnswer(30));
  // Declared outside the world's scope, because the callback writes to it and it is read again
  // after the world is gone.
  std::vector<Outcome> seen;
  {
    World world;
    auto a = HttpDownload::Start(world, server.Url("/stall"));
    auto b = HttpDownload::Start(world, server.Url("/stall"));
    a->OnDone([&](const HttpDownload& d) { seen.push_back(d.outcome()); });
    a->Abort();
    EXPECT_EQ(a->outcome(), Outcome::Aborted);
    // No frame is stepped between the abort and this check, so the callback must have run inside
    // Abort itself.
    EXPECT_EQ(seen, std::vector<Outcome>{Outcome::Aborted});
    EXPECT_FALSE(b->IsDone());
    // The world goes away with `b` in flight: its worker is cancelled.
  }
  EXPECT_EQ(seen.size(), 1u);  // ended once
}

// A scheme counts in either case but needs something after it, and a line break within the address
// rules it out.
TEST(HttpDownloadTest, SupportedAddresses) {
  struct Case {
    const char* url;
    bool ok;
  };
  for (const Case& c : {Case{"http://a.example/x", true}, Case{"HTTPS://a.example/x", true},
                        Case{"file:///tmp/x", true}, Case{"ftp://a.example/x", false}, Case{"file://", false},
                        Case{"http://", false}, Case{"/tmp/x", false}, Case{"http://a.example/x\ny", false},
                        Case{"", false}}) {
    EXPECT_EQ(HttpDownload::SupportedAddress(c.url), c.ok) << c.url;
  }
}

}  // namespace
}  // namespace hl
