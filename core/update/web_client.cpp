#include "core/update/web_client.h"

#include "core/update/web_address.h"
#include "engine/loop/application.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Velkor {
namespace {

constexpr auto kJoinWait = std::chrono::seconds(1);

struct BodySink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t n = size * count;
    if (sink->body->size() + n > sink->limit) {
        sink->overflowed = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

WebResponse Fetch(const std::string& url, const WebRequestOptions& options, std::atomic<bool>& cancelled) {
    WebResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "could not start a web request";
        return response;
    }
    const long timeoutMs = std::max(1L, static_cast<long>(options.timeoutSeconds * 1000.0));
    BodySink sink{&response.body, options.maxBodyBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals can't be used from worker threads
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK) {
        response.ok = true;
    } else if (sink.overflowed) {
        response.error = "the answer is longer than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else {
        response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    return response;
}

}  // namespace

// Shared by the client and its thread, so a thread the client stopped waiting for stays valid.
struct WebClient::Worker {
    std::thread thread;
    std::atomic<bool> cancelled{false};
    std::mutex mutex;  // held while the answer is posted, so no post follows the client's end
    std::condition_variable finishedChanged;
    bool finished = false;
};

WebClient::WebClient() {
    // curl's global set-up is not safe to race; do it once, from the main thread.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebClient::~WebClient() {
    for (auto& worker : workers_) {
        std::lock_guard lock(worker->mutex);
        worker->cancelled = true;
    }
    // An aborted transfer ends within moments; one stuck where curl can't see the abort (a name
    // look-up, say) is left to finish on its own so quitting never waits for the network.
    for (auto& worker : workers_) {
        std::unique_lock lock(worker->mutex);
        const bool finished = worker->finishedChanged.wait_for(lock, kJoinWait, [&] { return worker->finished; });
        lock.unlock();
        if (finished)
            worker->thread.join();
        else
            worker->thread.detach();
    }
}

engine::Task<WebResponse> WebClient::GetAsync(const std::string& url, const WebRequestOptions& options) {
    if (!IsWebAddress(url)) {
        WebResponse refused;
        refused.error = "not an http or https address: " + url;
        return engine::FromResult(std::move(refused));
    }

    // Reap requests that are over so a long session doesn't pile up threads.
    std::erase_if(workers_, [](const std::shared_ptr<Worker>& w) {
        {
            std::lock_guard lock(w->mutex);
            if (!w->finished) return false;
        }
        w->thread.join();
        return true;
    });

    engine::CompletionSource<WebResponse> source;
    auto worker = workers_.emplace_back(std::make_shared<Worker>());
    engine::Application* app = &engine::Application::Current();
    worker->thread = std::thread([worker, app, source, url, options]() mutable {
        WebResponse response = Fetch(url, options, worker->cancelled);
        std::lock_guard lock(worker->mutex);
        // A cancelled request belongs to a client that is going away: nobody awaits it any more.
        if (!worker->cancelled)
            app->Post([source = std::move(source), response = std::move(response)]() mutable {
                source.SetResult(std::move(response));
            });
        worker->finished = true;
        worker->finishedChanged.notify_all();
    });
    return source.GetTask();
}

}  // namespace Velkor
