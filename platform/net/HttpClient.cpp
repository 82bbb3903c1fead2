/*
 * Carries HTTP requests out in the background and brings their answers back to the thread that
 * calls Deliver. Send files the callback under a fresh id and passes the request to
 * Transport::Start, of which the build picks one of three forms: page fetch, instant failure, or a
 * curl worker thread. Each form ends a transfer with Finish, which queues the response under the
 * lock, and Deliver matches the queued ids to their callbacks. Send and Deliver must stay on one
 * thread, because the callback map and the pending count have no lock.
 */
#include "platform/net/HttpClient.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

// The Node.js program (the cross-build check) has no page to fetch from, and Emscripten's
// fetch would not even start there: its requests all fail at once.
#if defined(__EMSCRIPTEN__) && !defined(NP_WEB_NODE)
#define NP_PAGE_FETCH 1
#include <emscripten/fetch.h>

#include <cstring>
#elif !defined(__EMSCRIPTEN__)
#include <condition_variable>
#include <deque>
#include <thread>

#include "platform/net/CurlLibrary.h"
#endif

namespace {
// The id is the only link from a response back to its callback, so the transfer code never touches
// the callback itself.
struct Finished {
    uint64_t id = 0;
    HttpResponse response;
};
}  // namespace

// Both halves hand finished transfers to `finished`, under `lock`; the callbacks themselves
// stay with the main thread in `callbacks`, so no game code ever runs on another thread.
struct HttpClient::Transport {
    std::mutex lock;
    std::vector<Finished> finished;
    std::unordered_map<uint64_t, Callback> callbacks;  // main thread only
    uint64_t nextId = 1;

    // Only queues the response. It is therefore fine to call from inside Start: the callback still
    // waits for the next Deliver.
    void Finish(uint64_t id, HttpResponse response) {
        std::lock_guard<std::mutex> hold(lock);
        finished.push_back({id, std::move(response)});
    }

#if defined(NP_PAGE_FETCH)
    // The page's fetches call back on the page's own thread, between frames.
    struct Fetch {
        Transport* owner;
        uint64_t id;
        HttpRequest request;
        std::vector<const char*> headers;  // name, value, ..., null: fetch's form
    };

    // Serves as both the success and the error handler, so an HTTP error status keeps its status
    // and body and only status 0 gets an error text. The body is copied out before the fetch is
    // closed, and `f` goes last because it owns the strings the fetch was given.
    static void Done(emscripten_fetch_t* fetch) {
        auto* f = static_cast<Fetch*>(fetch->userData);
        HttpResponse response;
        response.status = fetch->status;
        if (fetch->data && fetch->numBytes > 0)
            response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (!response.Answered()) response.error = "no answer from the server";
        f->owner->Finish(f->id, std::move(response));
        emscripten_fetch_close(fetch);
        delete f;
    }

    void Start(uint64_t id, HttpRequest request) {
        // The request moves into the heap record first and the pointers below are taken from
        // there. They must outlive this function, so the record lives until Done deletes it.
        auto* f = new Fetch{this, id, std::move(request), {}};
        for (const auto& [name, value] : f->request.headers) {
            f->headers.push_back(name.c_str());
            f->headers.push_back(value.c_str());
        }
        f->headers.push_back(nullptr);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        // The init call above zeroed the struct, so copying at most size - 1 characters leaves the
        // method null-terminated.
        std::strncpy(attr.requestMethod, f->request.method.c_str(),
                     sizeof(attr.requestMethod) - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.requestHeaders = f->headers.data();
        attr.requestData = f->request.body.data();
        attr.requestDataSize = f->request.body.size();
        attr.timeoutMSecs = static_cast<unsigned long>(f->request.timeoutMs);
        attr.userData = f;
        attr.onsuccess = Done;
        attr.onerror = Done;
        emscripten_fetch(&attr, f->request.url.c_str());
    }

    void Stop() {}  // a fetch under way finishes into a client that is gone: see ~HttpClient
#elif defined(__EMSCRIPTEN__)
    void Start(uint64_t id, HttpRequest) {
        HttpResponse failed;
        failed.error = "HTTP is not available in the Node.js build";
        Finish(id, std::move(failed));
    }
    void Stop() {}
#else
    struct Job {
        uint64_t id = 0;
        HttpRequest request;
    };
    // One transfer on the worker thread: the easy handle and what it reads and writes.
    struct Transfer {
        uint64_t id = 0;
        HttpRequest request;
        curl_slist* headers = nullptr;
        std::string received;
    };

    // `curl` and `multi` are set before the worker starts and not changed while it runs, so both
    // threads read them without the lock.
    const CurlLibrary* curl = nullptr;
    std::string loadError;
    CURLM* multi = nullptr;
    std::deque<Job> queued;  // under lock
    bool stopping = false;   // under lock
    std::thread worker;

    // Curl takes any count other than the one it passed in as a write error and aborts the
    // transfer.
    static size_t Receive(char* data, size_t size, size_t count, void* user) {
        static_cast<Transfer*>(user)->received.append(data, size * count);
        return size * count;
    }

    void Start(uint64_t id, HttpRequest request) {
        // The worker starts with the first request that finds libcurl usable. After a failure
        // there is still no worker, so the next request comes through here again and fails through
        // Finish in the same way.
        if (!worker.joinable()) {
            curl = CurlLibrary::Get(loadError);
            if (curl) multi = curl->multi_init();
            if (!multi) {
                HttpResponse failed;
                failed.error = "HTTP is not available: " +
                               (loadError.empty() ? std::string("libcurl did not start") : loadError);
                Finish(id, std::move(failed));
                return;
            }
            worker = std::thread([this] { Run(); });
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            queued.push_back({id, std::move(request)});
        }
        // Wakes the worker from multi_poll, which could otherwise sleep for up to a second. The
        // job is queued first, so the woken worker finds it; a wakeup sent while the worker is not
        // polling makes its next poll return at once.
        curl->multi_wakeup(multi);
    }

    // The order matters: set the flag, wake the worker, join it, and only then clean up the multi
    // handle, which the worker uses until it returns. Without a worker there is nothing to undo.
    void Stop() {
        if (!worker.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        curl->multi_wakeup(multi);
        worker.join();
        curl->multi_cleanup(multi);
    }

    // Builds the easy handle for one transfer. Curl keeps pointers to the body, the header list
    // and `t` without copying them, so `t` must stay at the same address until the handle is
    // cleaned up; Run holds it in a unique_ptr for that.
    CURL* Begin(Transfer& t) {
        CURL* easy = curl->easy_init();
        if (!easy) return nullptr;
        const HttpRequest& r = t.request;
        curl->easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl->easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        // CUSTOMREQUEST changes only the method's name. Without NOBODY curl would wait for a body
        // that a HEAD answer does not have.
        if (r.method == "HEAD") curl->easy_setopt(easy, CURLOPT_NOBODY, 1L);
        // POST and PUT set a body even when it is empty, so that a length of 0 is sent. The size
        // is given explicitly because the body may contain zero bytes.
        if (!r.body.empty() || r.method == "POST" || r.method == "PUT") {
            curl->easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                              static_cast<curl_off_t>(r.body.size()));
        }
        for (const auto& [name, value] : r.headers)
            t.headers = curl->slist_append(t.headers, (name + ": " + value).c_str());
        // curl would otherwise add "Expect: 100-continue" to larger bodies and wait for it.
        t.headers = curl->slist_append(t.headers, "Expect:");
        curl->easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
        curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs));
        curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.timeoutMs));
        curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM
        curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is not followed: its 3xx status comes back as the answer.
        curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transport::Receive);
        curl->easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl->easy_setopt(easy, CURLOPT_PRIVATE, &t);
        return easy;
    }

    // The worker's loop: take new jobs, let curl move data, collect what has finished, then sleep
    // until a socket is ready, a wakeup arrives or a second has passed. `running` owns the
    // transfers and belongs to this thread alone.
    void Run() {
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
        while (true) {
            std::deque<Job> jobs;
            {
                std::lock_guard<std::mutex> hold(lock);
                // Checked before the queue is taken, so jobs still queued at shutdown are never
                // started.
                if (stopping) break;
                // Takes the whole queue in one step, so the lock is not held during any curl call
                // and Send does not wait on the network.
                jobs.swap(queued);
            }
            for (Job& job : jobs) {
                auto t = std::make_unique<Transfer>();
                t->id = job.id;
                t->request = std::move(job.request);
                CURL* easy = Begin(*t);
                if (!easy) {
                    HttpResponse failed;
                    failed.error = "libcurl could not make a transfer";
                    Finish(t->id, std::move(failed));
                    curl->slist_free_all(t->headers);
                    continue;
                }
                curl->multi_add_handle(multi, easy);
                running.emplace(easy, std::move(t));
            }
            int active = 0;
            curl->multi_perform(multi, &active);
            int left = 0;
            // One perform can finish several transfers, so the messages are read until none is
            // left.
            while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                auto it = running.find(easy);
                if (it == running.end()) continue;
                Transfer& t = *it->second;
                HttpResponse response;
                if (message->data.result == CURLE_OK) {
                    long status = 0;
                    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                    response.status = static_cast<int>(status);
                    response.body = std::move(t.received);
                } else {
                    response.error = curl->easy_strerror(message->data.result);
                }
                // Everything needed from `message` has been read by now, as removing the handle
                // invalidates it. The header list is freed after the easy handle that uses it, and
                // the erase comes last because it destroys `t`.
                Finish(t.id, std::move(response));
                curl->multi_remove_handle(multi, easy);
                curl->easy_cleanup(easy);
                curl->slist_free_all(t.headers);
                running.erase(it);
            }
            curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by Stop are released without Finish, so they leave no response behind.
        for (auto& [easy, t] : running) {
            curl->multi_remove_handle(multi, easy);
            curl->easy_cleanup(easy);
            curl->slist_free_all(t->headers);
        }
    }
#endif
};

HttpClient::HttpClient() : transport(std::make_unique<Transport>()) {}

HttpClient::~HttpClient() {
#if defined(NP_PAGE_FETCH)
    // A fetch still under way calls back into its Transport later; that one is left alive
    // (a few bytes, only for a client destroyed mid-transfer) rather than freed under it.
    if (pending > 0) {
        // Destroys the callbacks now, with whatever they captured, since nobody will call Deliver
        // again.
        transport->callbacks.clear();
        transport.release();
        return;
    }
#endif
    // Must come before the Transport is destroyed: destroying a std::thread that is still joinable
    // ends the program.
    transport->Stop();
}

void HttpClient::Send(HttpRequest request, Callback done) {
    const uint64_t id = transport->nextId++;
    // Filed before Start, which may finish the request on the spot, for instance when libcurl does
    // not load.
    transport->callbacks.emplace(id, std::move(done));
    pending++;
    transport->Start(id, std::move(request));
}

int HttpClient::Deliver() {
    std::vector<Finished> ready;
    {
        std::lock_guard<std::mutex> hold(transport->lock);
        // Swapping the list out lets the callbacks run without the lock. A callback may then call
        // Send, even one that fails at once and takes the lock in Finish; that answer waits for
        // the next Deliver.
        ready.swap(transport->finished);
    }
    for (Finished& f : ready) {
        auto it = transport->callbacks.find(f.id);
        if (it == transport->callbacks.end()) continue;
        // The callback is moved out and its entry erased before it runs, because a Send from
        // inside it may rehash the map and invalidate `it`. The count drops first too, so the
        // callback sees Pending without itself.
        Callback done = std::move(it->second);
        transport->callbacks.erase(it);
        pending--;
        if (done) done(f.response);
    }
    return static_cast<int>(ready.size());
}
