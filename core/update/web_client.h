#pragma once

#include "engine/task/task.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
}

namespace Velkor {

// What a GET brought back. `ok` means a response arrived at all; the status is not judged here.
struct WebResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;  // why nothing usable arrived
};

struct WebRequestOptions {
    double timeoutSeconds = 5.0;           // whole request, connection included
    std::size_t maxBodyBytes = 64 * 1024;  // longer answers are cut off and reported as errors
};

// Plain HTTP(S) GETs on worker threads. The answer is posted back to the main loop, so the task
// returned by GetAsync completes there. Destroying the client aborts its requests (it must not
// outlive the Application they post to).
class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Only http and https addresses are fetched; anything else answers an error at once.
    engine::Task<WebResponse> GetAsync(const std::string& url, const WebRequestOptions& options = {});

private:
    struct Worker;
    std::vector<std::shared_ptr<Worker>> workers_;
};

}  // namespace Velkor
