#include "qa_pyrrin_fetch.h"

#include <cstring>
#include <string>

#include "base/qinet.h"
#include "downloads/qa_download.h"
#include "downloads/qa_netsettings.h"
#include "env/qa_appenv.h"
#include "gwstate.h"
#include "language/qlg_message.h"
#include "memo/qa_findfile.h"

namespace qa_pyrrin_fetch_detail {

enum { kCacheNameSize = 600, kLastNameSize = 200 };

// The last model downloaded: its lower-case name and bytes.
struct DownloadCache {
    char name[kCacheNameSize] = {};
    CQiBuf bytes;
};

DownloadCache& cache()
{
    static DownloadCache entry;
    return entry;
}

// The last name each of the two fetch functions was asked for.
struct LastNames {
    char model[kLastNameSize] = {};
    char stream[kLastNameSize] = {};
};

LastNames& last_names()
{
    static LastNames names;
    return names;
}

// One fetch by name: the lower-case name and whether it is new to the caller.
struct Request {
    std::string name;
    bool isNew = false;
};

// Remembers the name (cut to its field) and notes whether it differs, without
// regard to case, from the one remembered before.
Request begin_request(char (&last)[kLastNameSize], const char* name)
{
    Request request;
    const char* given = name ? name : "";
    char remembered[kLastNameSize] = {};
    qa_env_copy_text(remembered, kLastNameSize, given);
    request.isNew = lstrcmpiA(remembered, last) != 0;
    std::memcpy(last, remembered, kLastNameSize);
    for (const char* p = given; *p; ++p)
        request.name += (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
    return request;
}

void report_not_found(const Request& request, int showMessage)
{
    if (request.isNew && showMessage)
        qlg_gwmsg_infof(gwst.mainwnd, 26128, "Model not found", "\r\n%s", request.name.c_str());
}

// The offline file of the model; false when none is found.
bool find_offline(const Request& request, char (&path)[QA_PATH_SIZE])
{
    return !request.name.empty() && request.name.size() < QA_PATH_SIZE &&
           qa_findfile(path, request.name.c_str(), 0) == 1;
}

// The model's URL; false, for a fetch that fails without message, when there
// is no base URL or the name names no file there.
bool online_url(const Request& request, char (&url)[QA_TESTURL_SIZE])
{
    return request.name.size() < kCacheNameSize && qa_get_full_pyrrin_URL(request.name.c_str(), url) == 0;
}

// The model's bytes from the cache or the web service; null when they cannot
// be had. A successful download replaces the cache entry whole.
const CQiBuf* online_bytes(const Request& request, char (&url)[QA_TESTURL_SIZE])
{
    const qa_appenv& env = qa_env();
    DownloadCache& entry = cache();
    if (request.name == entry.name && entry.bytes.dataLen() > 0)
        return &entry.bytes;
    if (env.modeltesturl[0])
        qa_env_copy_text(url, sizeof url, env.modeltesturl);
    CQiBuf fetched;
    if (qa_download_to_buffer(gwst.mainwnd, url, fetched) != 0)
        return nullptr;
    entry.name[0] = '\0';
    entry.bytes = fetched;
    if (entry.bytes.dataLen() != fetched.dataLen()) {
        // Out of memory while copying: no half entry stays behind.
        entry.bytes.reset();
        return nullptr;
    }
    qa_env_copy_text(entry.name, kCacheNameSize, request.name.c_str());
    return &entry.bytes;
}

} // namespace qa_pyrrin_fetch_detail

qm_handle qa_read_pyrrin(const char* name, int showMessage)
{
    using namespace qa_pyrrin_fetch_detail;
    const Request request = begin_request(last_names().model, name);
    if (request.name.empty())
        return nullptr;
    int16_t error = 0;
    if (qa_env().offline) {
        char path[QA_PATH_SIZE] = {};
        if (find_offline(request, path))
            return qm_read(gwst.mainwnd, path, &error);
    } else {
        char url[QA_TESTURL_SIZE] = {};
        if (!online_url(request, url))
            return nullptr;
        if (const CQiBuf* bytes = online_bytes(request, url))
            return qm_read_streambuf(gwst.mainwnd, bytes->buf(), bytes->dataLen(), &error);
    }
    report_not_found(request, showMessage);
    return nullptr;
}

void* qa_read_pyrrin_to_stream(const char* name, int showMessage, int32_t* length)
{
    using namespace qa_pyrrin_fetch_detail;
    if (length)
        *length = 0;
    const Request request = begin_request(last_names().stream, name);
    if (request.name.empty() || !length)
        return nullptr;
    if (qa_env().offline) {
        char path[QA_PATH_SIZE] = {};
        if (find_offline(request, path)) {
            // Handed on in a gw block like the online bytes, so that the
            // release never depends on the mode at release time.
            int32_t count = 0;
            void* engineBytes = qm_read_to_streambuf(gwst.mainwnd, path, &count);
            void* block = qa_download_gwblock(gwst.mainwnd, engineBytes, count);
            qm_release_streambuf(engineBytes);
            if (block)
                *length = count;
            return block;
        }
    } else {
        char url[QA_TESTURL_SIZE] = {};
        if (!online_url(request, url))
            return nullptr;
        if (const CQiBuf* bytes = online_bytes(request, url)) {
            void* block = qa_download_gwblock(gwst.mainwnd, bytes->buf(), bytes->dataLen());
            if (block)
                *length = bytes->dataLen();
            return block;
        }
    }
    report_not_found(request, showMessage);
    return nullptr;
}

void qa_download_cache_clear()
{
    qa_pyrrin_fetch_detail::DownloadCache& entry = qa_pyrrin_fetch_detail::cache();
    entry.name[0] = '\0';
    entry.bytes.reset();
}
