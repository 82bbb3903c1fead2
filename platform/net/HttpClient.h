#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One HTTP request as the game sends it to its online service.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The whole exchange, from the first byte to the last; a slow or dead server is given up
    // on after this long and reported as a failure, never waited for.
    int timeoutMs = 10000;
};

// What came back. `status` 0 means no answer at all (no network, refused, timed out, a name
// that does not resolve): `error` then says which.
struct HttpResponse {
    int status = 0;
    std::string body;
    std::string error;
    bool Answered() const { return status != 0; }
};

// Sends requests without ever blocking the caller. On the desktop the transfers run on a
// worker thread of their own (libcurl, loaded on the first request, so a game that never goes
// online never loads it); in the browser they are the page's own fetches. Either way the
// answers wait until the owner calls Deliver (once a frame, from the main thread), which runs
// their callbacks there, in the order the transfers finished.
class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    // Transfers still under way are abandoned; their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Send(HttpRequest request, Callback done);
    // Runs the callbacks of every transfer finished since the last call; returns how many.
    int Deliver();
    // Sent and not yet delivered.
    int Pending() const { return pending; }

    struct Transport;  // the platform's half, defined beside it

  private:
    std::unique_ptr<Transport> transport;
    int pending = 0;
};
