// The browser fetches for the web client: its answers come on the page's one thread.
#include "core/update/web_address.h"
#include "core/update/web_client.h"
#include "engine/loop/application.h"

#include <cstring>
#include <emscripten/fetch.h>

namespace Velkor {

// One request. A non-null `fetch` marks it as under way: the destructor closes such a fetch, and
// GetAsync drops entries where it is null.
struct WebClient::Worker {
    emscripten_fetch_t* fetch = nullptr;
    engine::CompletionSource<WebResponse> source;
    std::size_t limit = 0;
    engine::Application* app = nullptr;

    // Handles success and failure alike. Status 0 means no response came; an HTTP error such as
    // 404 has a status and is reported as `ok`, with its body.
    static void Done(emscripten_fetch_t* fetch) {
        auto* worker = static_cast<Worker*>(fetch->userData);
        WebResponse response;
        if (fetch->status == 0) {
            // The address is copied into the message before the fetch that holds it is closed.
            response.error = "no answer from " + std::string(fetch->url);
        } else if (std::size_t(fetch->numBytes) > worker->limit) {
            response.error = "the answer is longer than " + std::to_string(worker->limit) + " bytes";
        } else {
            response.ok = true;
            response.status = fetch->status;
            response.body.assign(fetch->data, std::size_t(fetch->numBytes));
        }
        // Cleared so that the destructor won't close this fetch a second time.
        worker->fetch = nullptr;
        emscripten_fetch_close(fetch);
        // Posting lets the awaiting code resume from the main loop instead of inside the browser's
        // callback. The source is copied, so the worker may be dropped before the post runs.
        worker->app->Post([source = worker->source, response = std::move(response)]() mutable { source.SetResult(std::move(response)); });
    }
};

WebClient::WebClient() = default;

// Closing a fetch still under way aborts it, and its handlers never run.
WebClient::~WebClient() {
    for (auto& worker : workers_)
        if (worker->fetch) emscripten_fetch_close(worker->fetch);
}

engine::Task<WebResponse> WebClient::GetAsync(const std::string& url, const WebRequestOptions& options) {
    if (!IsWebAddress(url)) {
        WebResponse refused;
        refused.error = "not an http or https address: " + url;
        return engine::FromResult(std::move(refused));
    }
    std::erase_if(workers_, [](const std::shared_ptr<Worker>& w) { return w->fetch == nullptr; });
    auto& worker = workers_.emplace_back(std::make_shared<Worker>());
    worker->limit = options.maxBodyBytes;
    worker->app = &engine::Application::Current();
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    // Without this flag `data` would not hold the body that Done copies.
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(options.timeoutSeconds * 1000.0);
    // A raw pointer: the shared_ptr in `workers_` keeps the worker alive for Done, at an address
    // that doesn't move when the vector grows.
    attributes.userData = worker.get();
    attributes.onsuccess = Worker::Done;
    attributes.onerror = Worker::Done;
    auto task = worker->source.GetTask();
    worker->fetch = emscripten_fetch(&attributes, url.c_str());
    return task;
}

}  // namespace Velkor
