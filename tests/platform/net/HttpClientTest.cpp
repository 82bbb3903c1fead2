/*
 * Sends requests to a real server in the same process and checks where, when and with what the
 * answers arrive. Send only starts a request, Pending counts those not yet answered, and callbacks
 * run inside Deliver, so the caller has to keep calling it. A request that gets no answer still
 * calls back, with status 0 and an error text.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace {
// A real HTTP server on the loopback, standing in for the game's online service.
class LoopbackServer {
  public:
    // The routes are set before the server thread starts, so it never runs while they are being
    // added. Binding to any free port comes first, which fixes the port before Url can be used.
    // The wait at the end means that the first request finds a server already running.
    LoopbackServer() {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi", "text/plain");
        });
        // Joins the header and the body, so one answer proves that both travelled: "abc" and
        // {"n":1} come back as abc:{"n":1}.
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Test") + ":" + req.body, "text/plain");
        });
        server.Put("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"error":"no such thing"})", "application/json");
        });
        // The 1500 ms has to stay above the 300 ms time-out and the 1000 ms allowed for Send
        // below, and under the 5000 ms of the patient requests.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping ends the listening loop so that the join can return. The join is required:
    // destroying a thread that is still joinable ends the program.
    ~LoopbackServer() {
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

  private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

// Delivers until every request has answered, as a game's frames would.
void Settle(HttpClient& client) {
    // A steady clock is not moved by changes to the system time. Giving up only returns; the
    // caller's checks then report what is missing.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.Pending() > 0 && std::chrono::steady_clock::now() < giveUp) {
        client.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
}  // namespace

TEST(HttpClient, AnswersArriveOnTheCallersThreadWithTheirStatusAndBody) {
    LoopbackServer server;
    struct Case {
        const char* what;
        HttpRequest request;
        int status;
        std::string body;
    };
    Case cases[] = {
        {"a plain GET", {"GET", server.Url("/hello"), {}, "", 5000}, 200, "hi"},
        {"a POST with a header and a body",
         {"POST", server.Url("/echo"), {{"X-Test", "abc"}}, R"({"n":1})", 5000}, 200,
         R"(abc:{"n":1})"},
        {"an error status keeps its body",
         {"PUT", server.Url("/missing"), {}, "{}", 5000}, 404, R"({"error":"no such thing"})"},
        {"a refused connection", {"GET", "http://127.0.0.1:1/", {}, "", 5000}, 0, ""},
        {"a server slower than the time-out", {"GET", server.Url("/slow"), {}, "", 300}, 0, ""},
    };
    HttpClient client;
    const auto self = std::this_thread::get_id();
    // Each callback writes to the slot of its own request, because answers may arrive in another
    // order than they were sent, the refused connection long before the time-out.
    std::vector<HttpResponse> got(std::size(cases));
    std::vector<bool> onCaller(std::size(cases), false);
    for (size_t i = 0; i < std::size(cases); i++)
        client.Send(cases[i].request, [&, i](const HttpResponse& r) {
            got[i] = r;
            onCaller[i] = std::this_thread::get_id() == self;
        });
    // Nothing has been delivered yet, so all five count, even if an answer has already come in.
    EXPECT_EQ(client.Pending(), static_cast<int>(std::size(cases)));
    Settle(client);
    EXPECT_EQ(client.Pending(), 0);
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(onCaller[i]);
        EXPECT_EQ(got[i].status, cases[i].status);
        // Status 0 stands for no answer at all, which must give a reason instead of a body. A 404
        // is an answer and keeps its body.
        if (cases[i].status) {
            EXPECT_EQ(got[i].body, cases[i].body);
        } else {
            EXPECT_FALSE(got[i].error.empty());
        }
    }
}

TEST(HttpClient, SendingNeverWaitsAndAClientGoneMidTransferCallsNothing) {
    LoopbackServer server;
    // Declared outside the block, as is the server, so both outlive the client and a late callback
    // would still have something valid to write to.
    bool called = false;
    const auto start = std::chrono::steady_clock::now();
    {
        HttpClient client;
        client.Send({"GET", server.Url("/slow"), {}, "", 5000},
                    [&](const HttpResponse&) { called = true; });
        // The server needs 1500 ms to answer, so a Send that waited for it would fail this limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
        // The server is still asleep, so there is nothing to hand over. The block then ends and
        // destroys the client with its transfer under way.
        EXPECT_EQ(client.Deliver(), 0);
    }
    EXPECT_FALSE(called);
}
