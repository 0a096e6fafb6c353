// Page saving of the stand-in browser library: a session folder, fetches
// over WinHTTP and the session's error lines. Each fetch runs on a thread of
// its own, as the control's do, so that a server which never ends its answer
// holds the caller no longer than the fetch's limits: a file that brings
// nothing for half a minute, or is not whole in ten, is given up, and one
// larger than a saved file may be is refused, not cut.
#include "zorbrowser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "page_source.h"
#include "web_transfer.h"

namespace zorbrowser_save_detail {

// A saved file (a page, a model, an attachment) may be this large.
constexpr size_t kMaxSavedBytes = 64u << 20;
constexpr const char* kMaxSavedText = "64 MB";
// A fetch that brings nothing for this long is given up...
constexpr unsigned kStallMs = 30000;
// ... and so is one that has not brought everything in this time.
constexpr unsigned kSaveFileMs = 10 * 60 * 1000;

struct Session {
    bool open = false;
    std::string folder;
    std::wstring agent;
    std::vector<std::string> errors;
    std::vector<std::string> styles;  // addresses of linked style sheets, each once
};

Session& session()
{
    static Session s;
    return s;
}

bool is_absolute(const std::string& file)
{
    return (file.size() > 1 && file[1] == ':') || (!file.empty() && (file[0] == '\\' || file[0] == '/'));
}

// The last part of the address's path, without query or fragment.
std::string name_from_address(const std::string& address)
{
    std::string path = address.substr(0, address.find_first_of("?#"));
    const size_t scheme = path.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t slash = path.find('/', start);
    if (slash == std::string::npos)
        return "index.html";
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (char& c : name)
        if (std::strchr("\\:*?\"<>|", c) || static_cast<unsigned char>(c) < 32)
            c = '_';
    return name.empty() || name == "." || name == ".." ? "index.html" : name;
}

std::string target_file(const std::string& address, const char* file)
{
    const std::string name = file && *file ? std::string(file) : name_from_address(address);
    if (is_absolute(name))
        return name;
    return session().folder + "\\" + name;
}

// Waits for the transfer while it makes progress within its times; false,
// the transfer given up, when it does not.
bool wait_for(zorbrowser_web::Transfer& transfer)
{
    unsigned long long seen = 0, lastProgress = GetTickCount64();
    while (WaitForSingleObject(transfer.done(), 250) == WAIT_TIMEOUT) {
        const unsigned long long now = GetTickCount64();
        if (transfer.received != seen) {
            seen = transfer.received;
            lastProgress = now;
        }
        const bool stalled = transfer.answered ? now - lastProgress >= kStallMs : now >= transfer.firstByteBy;
        if (stalled || now >= transfer.deadline) {
            transfer.stop();
            return false;
        }
    }
    return true;
}

// Fetches the address: true with the body on a 200 answer; otherwise an
// error line is added.
bool fetch(const std::string& address, std::string& body)
{
    namespace web = zorbrowser_web;
    Session& s = session();
    const auto transfer = std::make_shared<web::Transfer>();
    transfer->agent = s.agent;
    transfer->url = zorbrowser_source::fromAnsi(address);
    const unsigned long long now = GetTickCount64();
    transfer->deadline = now + kSaveFileMs;
    transfer->firstByteBy = now + web::kFirstByteMs;
    transfer->bound = transfer->imageBound = kMaxSavedBytes;
    if (!web::Transfer::start(transfer)) {
        s.errors.push_back("Cannot open " + address);
        return false;
    }
    if (!wait_for(*transfer)) {
        s.errors.push_back("Cannot download " + address + " (timed out)");
        return false;
    }
    switch (transfer->failure) {
    case web::Transfer::Failure::None:
        body.swap(transfer->body);
        return true;
    case web::Transfer::Failure::NotOpened:
        s.errors.push_back("Cannot open " + address);
        return false;
    case web::Transfer::Failure::Status:
        s.errors.push_back("Cannot download " + address + " (HTTP " + std::to_string(transfer->status) + ")");
        return false;
    case web::Transfer::Failure::TooLarge:
        s.errors.push_back("Cannot download " + address + " (larger than " + kMaxSavedText + ")");
        return false;
    case web::Transfer::Failure::Cut:
        s.errors.push_back("Cannot download " + address + " (" + std::to_string(transfer->received) + " of " +
                           (transfer->statedBytes < 0 ? std::string("?") : std::to_string(transfer->statedBytes)) +
                           " bytes)");
        return false;
    case web::Transfer::Failure::Stopped:
        break;
    }
    s.errors.push_back("Cannot download " + address + " (timed out)");
    return false;
}

bool write_file(const std::string& file, const std::string& bytes)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok) {
        std::remove(file.c_str());
        session().errors.push_back("Cannot write " + file);
    }
    return ok;
}

int save(const char* address, const char* file, std::string* body)
{
    Session& s = session();
    if (!s.open || !address)
        return -1;
    std::string bytes;
    if (!fetch(address, bytes))
        return -1;
    if (!write_file(target_file(address, file), bytes))
        return -1;
    if (body)
        *body = std::move(bytes);
    return 0;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value of attribute name inside one tag's text; empty when absent.
std::string attribute(const std::string& tag, const std::string& lowerTag, const char* name)
{
    const std::string key = std::string(name) + "=";
    size_t at = lowerTag.find(key);
    while (at != std::string::npos && at > 0 && !std::isspace(static_cast<unsigned char>(lowerTag[at - 1])))
        at = lowerTag.find(key, at + 1);
    if (at == std::string::npos)
        return std::string();
    size_t start = at + key.size();
    if (start >= tag.size())
        return std::string();
    const char quote = tag[start];
    if (quote == '"' || quote == '\'') {
        const size_t end = tag.find(quote, start + 1);
        return end == std::string::npos ? std::string() : tag.substr(start + 1, end - start - 1);
    }
    const size_t end = tag.find_first_of(" \t\r\n>", start);
    return tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A style sheet's address made absolute against the page it came from.
std::string resolve(const std::string& page, const std::string& href)
{
    if (href.find("://") != std::string::npos)
        return href;
    const size_t scheme = page.find("://");
    if (scheme == std::string::npos)
        return href;
    if (href.compare(0, 2, "//") == 0)
        return page.substr(0, scheme + 1) + href;
    const size_t hostEnd = page.find('/', scheme + 3);
    const std::string origin = page.substr(0, hostEnd);
    if (!href.empty() && href[0] == '/')
        return origin + href;
    const std::string path = page.substr(0, page.find_first_of("?#"));
    return path.substr(0, path.find_last_of('/') + 1) + href;
}

void remember_styles(const std::string& page, const std::string& html)
{
    const std::string low = lower(html);
    for (size_t at = low.find("<link"); at != std::string::npos; at = low.find("<link", at + 5)) {
        const size_t end = low.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string tag = html.substr(at, end - at);
        const std::string lowerTag = low.substr(at, end - at);
        if (lower(attribute(tag, lowerTag, "rel")) != "stylesheet")
            continue;
        const std::string href = attribute(tag, lowerTag, "href");
        if (href.empty())
            continue;
        const std::string address = resolve(page, href);
        std::vector<std::string>& styles = session().styles;
        if (std::find(styles.begin(), styles.end(), address) == styles.end())
            styles.push_back(address);
    }
}

} // namespace zorbrowser_save_detail

int WebSave_init(const char* title, const char* folder, const char* /*extra*/)
{
    namespace d = zorbrowser_save_detail;
    d::Session& s = d::session();
    s = d::Session();
    const std::string path = folder ? folder : "";
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        s.errors.push_back("Download folder not found: " + path);
        return -1;
    }
    s.agent = zorbrowser_source::fromAnsi(title && *title ? title : "Zorbrowser");
    s.folder = path;
    while (!s.folder.empty() && (s.folder.back() == '\\' || s.folder.back() == '/'))
        s.folder.pop_back();
    s.open = true;
    return 0;
}

int WebSave_download_page(const char* address, const char* file)
{
    namespace d = zorbrowser_save_detail;
    std::string body;
    if (d::save(address, file, &body) != 0)
        return -1;
    d::remember_styles(address, body);
    return 0;
}

int WebSave_download_file(const char* address, const char* file)
{
    return zorbrowser_save_detail::save(address, file, nullptr);
}

int WebSave_download_styles(void)
{
    namespace d = zorbrowser_save_detail;
    if (!d::session().open)
        return -1;
    int result = 0;
    const std::vector<std::string> styles = d::session().styles;
    for (const std::string& address : styles)
        if (d::save(address.c_str(), "", nullptr) != 0)
            result = -1;
    return result;
}

int WebSave_get_errors(gwszarray* list)
{
    const std::vector<std::string>& errors = zorbrowser_save_detail::session().errors;
    if (!list)
        return static_cast<int>(errors.size());
    for (const std::string& line : errors)
        gwszarray_append(list, line.c_str());
    return static_cast<int>(errors.size());
}

void WebSave_release(void)
{
    zorbrowser_save_detail::session() = zorbrowser_save_detail::Session();
}
