/*
 * Checks what PageFiles answers for folders filled by the tests: page files with their types, a
 * 404 for other names, and a redirect for the bare path. Top-level files contain their own names,
 * so serving the wrong one shows up in the body. Construction is tested too, since an unusable
 * folder must throw there.
 */
#include "server/web/page_files.h"

#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Velkor::server::HttpAnswer;
using Velkor::server::PageFiles;

// Names are matched exactly, including case, and the first match wins.
std::string Header(const HttpAnswer& a, const std::string& name) {
    for (const auto& [k, v] : a.headers)
        if (k == name) return v;
    return "";
}

TEST(PageFiles, ServesThePagesOwnFilesWithTheirTypesAndTheHeadersThreadsNeed) {
    velkor::testing::TempDir dir;
    for (const char* name : {"velkor.html", "velkor.js", "velkor.wasm", "velkor.data", ".secret"}) std::ofstream(dir.path() / name) << name;
    std::filesystem::create_directory(dir.path() / "inner");
    std::ofstream(dir.path() / "inner" / "x.js") << "x";
    // Written beside the served folder, so a path that climbed out would find a real file; the 404
    // cannot come from mere absence.
    std::ofstream(dir.path().parent_path() / "outside.txt") << "outside";
    const PageFiles page(dir.path());
    struct Case {
        const char* path;
        int status;
        const char* type;
        const char* body;
    };
    // A null body marks a refused path, checked by status and type alone. %2e is an encoded dot,
    // so that case spells the same climb as /play/../outside.txt.
    for (const Case c : {Case{"/play/", 200, "text/html; charset=utf-8", "velkor.html"}, Case{"/play/velkor.wasm", 200, "application/wasm", "velkor.wasm"},
                         Case{"/play/velkor.js", 200, "text/javascript", "velkor.js"}, Case{"/play/velkor.data", 200, "application/octet-stream", "velkor.data"},
                         Case{"/play/.secret", 404, "text/plain", nullptr}, Case{"/play/../outside.txt", 404, "text/plain", nullptr},
                         Case{"/play/inner/x.js", 404, "text/plain", nullptr}, Case{"/play/%2e%2e/outside.txt", 404, "text/plain", nullptr},
                         Case{"/play/nothing.js", 404, "text/plain", nullptr}}) {
        SCOPED_TRACE(c.path);
        const HttpAnswer a = page.Answer(c.path);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.contentType, c.type);
        if (c.body) {
            EXPECT_EQ(a.body, c.body);
            // Browsers offer the shared memory that WebAssembly threads use only to pages sent
            // with both headers.
            EXPECT_EQ(Header(a, "Cross-Origin-Opener-Policy"), "same-origin");
            EXPECT_EQ(Header(a, "Cross-Origin-Embedder-Policy"), "require-corp");
        }
    }
    EXPECT_EQ(Header(page.Answer("/play/"), "Cache-Control"), "no-cache");  // a new build is seen at once
    // Without the trailing slash, a relative velkor.js would resolve to /velkor.js instead of
    // /play/velkor.js.
    const HttpAnswer bare = page.Answer("/play");
    EXPECT_EQ(bare.status, 301);
    EXPECT_EQ(Header(bare, "Location"), "/play/");
}

TEST(PageFiles, AFolderWithoutThePageIsRefusedAtTheStart) {
    velkor::testing::TempDir dir;
    EXPECT_THROW(PageFiles(dir.path() / "missing"), std::runtime_error);
    std::ofstream(dir.path() / "velkor.js") << "x";
    // The folder now exists and holds one page file, so this throw is about its contents.
    EXPECT_THROW(PageFiles{dir.path()}, std::runtime_error);
}

}  // namespace
