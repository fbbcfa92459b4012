#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tests/engine/net/LocalHttpServer.h"
#include "tests/engine/net/TestCertificate.h"

namespace fw {
namespace {

using test::HttpReply;
using test::LocalHttpServer;

// Polls like a frame loop would, for at most `seconds` of real time.
bool WaitDone(WebRequest& request, double seconds = 5.0) {
  // The steady clock is unaffected by changes to the system time. On false the request is still
  // pending, so callers assert on the result before they read status, error or body.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!request.IsDone()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler holds a pointer to this fixture and uses its mutex and condition variable. Those
    // are declared after server_ and would be destroyed before it, which is why TearDown resets
    // the server itself.
    server_ = std::make_unique<LocalHttpServer>([this](const std::string& path) { return Answer(path); });
    ASSERT_TRUE(server_->Ok());
  }
  void TearDown() override {
    // Handlers waiting in "/slow" are let go first; otherwise they could sit there for up to five
    // seconds while the server is being shut down.
    Release();
    server_.reset();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server_->Port()) + path; }

  // Lets every handler stuck in "/slow" answer.
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The flag stays set for the rest of the test, so a "/slow" handler that arrives later answers
    // at once instead of missing the wake-up.
    released_ = true;
    wake_.notify_all();
  }

  // Runs for each request the server receives. A path not listed here gets a 400 with an empty
  // body, so a mistyped path in a test shows up as a wrong status.
  HttpReply Answer(const std::string& path) {
    if (path == "/ok") return {200, "OK", "hello"};
    if (path == "/missing") return {404, "Not Found", "no such page"};
    if (path == "/fail") return {500, "Internal Server Error", "broken"};
    if (path == "/moved") return {302, "Found", "", {"Location: /ok"}};
    if (path == "/big") return {200, "OK", std::string(2000, 'x')};
    // A chunked reply carries no total length up front, so the size cap can only be noticed while
    // the bytes arrive.
    if (path == "/big-chunked") return {200, "OK", std::string(2000, 'y'), {}, true};
    if (path == "/slow") {
      std::unique_lock<std::mutex> lock(mutex_);
      // The wait gives up the mutex, so Release and other slow handlers can take it. The predicate
      // covers spurious wake-ups and a release that came before the wait. After five seconds the
      // reply goes out anyway, so a forgotten release cannot hang the run.
      wake_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
      return {200, "OK", "late"};
    }
    return {400, "Bad Request", ""};
  }

  std::unique_ptr<LocalHttpServer> server_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;
};

TEST_F(WebRequestTest, AnswersAndFailuresOfALiveServer) {
  struct Case {
    const char* path;
    double timeoutSeconds;
    size_t maxBytes;
    long status;
    const char* error;
    std::string body;
  };
  const size_t text = WebRequestOptions::kTextMaxBytes;
  // An HTTP error status keeps its body and reports the status line as the error, while a timeout
  // or an oversized body leaves status 0 and no body. "/moved" ends as 200 because the redirect to
  // "/ok" is followed. The two "/big" rows fix the limit: 2000 bytes fail a cap of 1000 but pass a
  // cap of exactly 2000.
  const Case cases[] = {
      {"/ok", 5, text, 200, "", "hello"},
      {"/missing", 5, text, 404, "HTTP/1.1 404 Not Found", "no such page"},
      {"/fail", 5, text, 500, "HTTP/1.1 500 Internal Server Error", "broken"},
      {"/moved", 5, text, 200, "", "hello"},
      {"/slow", 0.3, text, 0, "Request timeout", ""},
      {"/big", 5, 1000, 0, "Response too large (over 1000 bytes)", ""},
      {"/big-chunked", 5, 1000, 0, "Response too large (over 1000 bytes)", ""},
      {"/big", 5, 2000, 200, "", std::string(2000, 'x')},
  };
  // All at once: a stalled transfer must not hold up the others.
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const Case& c : cases) {
    requests.push_back(WebRequest::Get(Url(c.path), {c.timeoutSeconds, c.maxBytes}));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.path) + " cap " + std::to_string(c.maxBytes));
    WebRequest& r = *requests[i];
    // Nothing releases "/slow" in this test, so its own 0.3 second timeout has to end it, well
    // before the handler's five seconds are over.
    ASSERT_TRUE(WaitDone(r));
    EXPECT_EQ(r.Status(), c.status);
    EXPECT_EQ(r.Error(), c.error);
    EXPECT_EQ(r.Body(), c.body);
  }
}

TEST_F(WebRequestTest, UnreachableHostsHaveTheirOwnTexts) {
  struct Case {
    std::string url;
    const char* error;
  };
  // The first row reaches a machine but finds no listener; the second fails earlier, at the name
  // lookup, since ".invalid" is a reserved top-level domain that never resolves.
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/ok", "Cannot connect to destination host"},
      {"http://ferrowind-no-such-host.invalid/ok", "Cannot resolve destination host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = WebRequest::Get(c.url, {5});
    // Waits longer than the request's own five seconds, so a request that times out shows up as a
    // wrong error text and not as a failed wait.
    ASSERT_TRUE(WaitDone(*r, 8));
    EXPECT_EQ(r->Status(), 0);
    EXPECT_EQ(r->Error(), c.error);
  }
}

TEST_F(WebRequestTest, CancelEndsAPendingRequestAtOnce) {
  auto r = WebRequest::Get(Url("/slow"));
  EXPECT_FALSE(r->IsDone());
  EXPECT_EQ(r->Status(), 0);
  EXPECT_EQ(r->Error(), "");
  r->Cancel();
  // No polling in between: Cancel itself must finish the request, with status, error and body
  // already final when it returns.
  EXPECT_TRUE(r->IsDone());
  EXPECT_EQ(r->Status(), 0);
  EXPECT_EQ(r->Error(), "Request cancelled");
  EXPECT_EQ(r->Body(), "");

  // Cancelling a finished request changes nothing.
  auto ok = WebRequest::Get(Url("/ok"));
  ASSERT_TRUE(WaitDone(*ok));
  ok->Cancel();
  EXPECT_EQ(ok->Error(), "");
  EXPECT_EQ(ok->Body(), "hello");
}

TEST_F(WebRequestTest, DroppedRequestsLeaveTheWorkerHealthy) {
  // The returned pointer is a temporary, so each request loses its owner at the end of the
  // statement, possibly before its transfer has begun.
  for (int i = 0; i < 4; ++i) WebRequest::Get(Url("/slow"));  // Dropped at once.
  auto slow = WebRequest::Get(Url("/slow"));
  slow.reset();
  // The held handlers now answer requests that nobody owns any more. The "/ok" request that
  // follows must still get through.
  Release();
  auto r = WebRequest::Get(Url("/ok"));
  ASSERT_TRUE(WaitDone(*r));
  EXPECT_EQ(r->Body(), "hello");
}

TEST_F(WebRequestTest, StopAllCancelsAndTheNextRequestStartsAfresh) {
  auto pending = WebRequest::Get(Url("/slow"));
  WebRequest::StopAll();
  // One second is far less than the five that "/slow" may hold its reply, so a late answer cannot
  // be mistaken for the cancel.
  ASSERT_TRUE(WaitDone(*pending, 1));
  EXPECT_EQ(pending->Error(), "Request cancelled");
  EXPECT_EQ(pending->Status(), 0);

  // There is no restart call: Get alone has to bring the stopped worker back.
  auto r = WebRequest::Get(Url("/ok"));
  ASSERT_TRUE(WaitDone(*r));
  EXPECT_EQ(r->Status(), 200);
  EXPECT_EQ(r->Body(), "hello");
}

// 799 has no standard phrase, so its line ends right after the number, without a trailing space.
TEST(WebRequestStatusLine, StandardReasonPhrases) {
  const std::pair<long, const char*> cases[] = {
      {404, "HTTP/1.1 404 Not Found"},
      {403, "HTTP/1.1 403 Forbidden"},
      {500, "HTTP/1.1 500 Internal Server Error"},
      {503, "HTTP/1.1 503 Service Unavailable"},
      {799, "HTTP/1.1 799"},
  };
  for (const auto& [status, line] : cases) EXPECT_EQ(WebRequest::StatusLine(status), line);
}

TEST(WebRequestResolver, NameLookupsCanTimeOut) { EXPECT_TRUE(WebRequest::ResolverTimesOut()); }

// TLS: a certificate nobody vouches for is refused; the same server is accepted once its
// certificate is the trusted authority, and only under the name the certificate holds.
class WebRequestTlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/fw-net-tls-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    ASSERT_TRUE(test::MakeSelfSignedCertificate(folder_, &cert_));
    server_ = std::make_unique<LocalHttpServer>([](const std::string&) { return HttpReply{200, "OK", "secure hello"}; },
                                                cert_.certPath, cert_.keyPath);
    ASSERT_TRUE(server_->Ok());
  }
  void TearDown() override {
    // The server was given file paths inside the folder, so it goes before the folder does.
    server_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::string folder_;
  test::TestCertificate cert_;
  std::unique_ptr<LocalHttpServer> server_;
};

TEST_F(WebRequestTlsTest, CertificatesAndHostNamesAreVerified) {
  struct Case {
    const char* host;
    bool trustOurCertificate;
    bool accepted;
  };
  const Case cases[] = {
      {"127.0.0.1", false, false},  // Self-signed, not in the system's store.
      {"127.0.0.1", true, true},
      {"localhost", true, false},  // Trusted certificate, but for another name.
  };
  for (const Case& c : cases) {
    const std::string url = "https://" + std::string(c.host) + ":" + std::to_string(server_->Port()) + "/";
    SCOPED_TRACE(url + (c.trustOurCertificate ? " with CA file" : " with system store"));
    WebRequestOptions options{5};
    // Left unset in the first row, so that the same certificate is judged by the system's store.
    if (c.trustOurCertificate) options.caFile = cert_.certPath;
    auto r = WebRequest::Get(url, options);
    ASSERT_TRUE(WaitDone(*r));
    if (c.accepted) {
      EXPECT_EQ(r->Error(), "");
      EXPECT_EQ(r->Status(), 200);
      EXPECT_EQ(r->Body(), "secure hello");
    } else {
      // Only "SSL" is looked for, which leaves the rest of the wording open. Status 0 and an empty
      // body show that no HTTP answer was accepted from the refused server.
      EXPECT_NE(r->Error().find("SSL"), std::string::npos) << r->Error();
      EXPECT_EQ(r->Status(), 0);
      EXPECT_EQ(r->Body(), "");
    }
  }
}

}  // namespace
}  // namespace fw
