/*
 * Fetches URLs through WinINet and delivers the reply as a buffer, a file or an allocated block.
 * Each fetch sets up its own client in open_client, which also looks up the credentials;
 * qa_download_to_buffer then does the transfer, and the file and block variants build on its
 * result. The content type query shares the client setup but copies only the type. A block handed
 * out by qa_file_stream_download stays with the caller until it is passed to
 * qa_release_file_stream. Choosing a picture's extension from a content type needs no connection.
 */
#include "qa_download.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/qinet.h"
#include "downloads/qa_netsettings.h"
#include "env/qa_appenv.h"
#include "gwmem.h"
#include "gwpath.h"
#include "gwstr.h"
#include "language/qlg_message.h"

namespace qa_download_detail {

constexpr long kConnectTimeoutMs = 20000;
constexpr long kTransferTimeoutMs = 30000;
constexpr int32_t kBlockTag = 1230;

// A client named after the application, connected, and the credentials for
// url; false for an empty url, or (after the message) when WinINet cannot
// start.
bool open_client(HWND owner, const char* url, CQinet& net, const char*& user, const char*& password)
{
    if (!url || !*url)
        return false;
    // The array is zeroed and the conversion may fill only 199 of its 200 elements, so the agent
    // name is terminated even when the title is too long.
    wchar_t agent[200] = {};
    MultiByteToWideChar(CP_ACP, 0, qa_get_apptitle(), -1, agent, 199);
    net.setAppName(agent);
    if (net.connect(kConnectTimeoutMs, kTransferTimeoutMs) != Qinet::ok) {
        qlg_gwmsg_info(owner, 26125, "Unable to get internet connection - abort");
        return false;
    }
    qa_net_credentials_for(url, &user, &password);
    return true;
}

bool wide_file_name(const char* fileName, std::wstring& out)
{
    wchar_t wide[600] = {};
    // A name of 599 characters still fits with its zero; a longer one is refused and not cut,
    // since a cut name would mean a different file.
    if (!fileName || !*fileName || strnlen(fileName, 600) > 599 ||
        !MultiByteToWideChar(CP_ACP, 0, fileName, -1, wide, 600))
        return false;
    out = wide;
    return true;
}

} // namespace qa_download_detail

int qa_download_to_buffer(HWND owner, const char* url, CQiBuf& out)
{
    // Emptied before anything can fail, so old content never passes for a reply.
    out.reset();
    CQinet net;
    const char* user = nullptr;
    const char* password = nullptr;
    if (!qa_download_detail::open_client(owner, url, net, user, password))
        return -1;
    const long result = net.httpLoadFile(url, user, password, out);
    if (result == Qinet::ok)
        return 0;
    // A failed transfer may have left part of the reply in the buffer.
    out.reset();
    if (result == Qinet::unauthorized)
        qlg_gwmsg_info(owner, 26126, "Password required to download file!");
    return -1;
}

void* qa_download_gwblock(HWND owner, const void* bytes, int32_t length)
{
    if (!bytes || length < 1)
        return nullptr;
    // The block is a copy of its own, so it outlives the buffer the bytes came from.
    void* block = gwGmalloc(length, qa_download_detail::kBlockTag);
    if (!block) {
        qlg_gwmsg_info(owner, 26127, "File memory allocation failed!");
        return nullptr;
    }
    std::memcpy(block, bytes, static_cast<size_t>(length));
    return block;
}

int qa_file_download(HWND owner, const char* url, const char* fileName)
{
    std::wstring path;
    // The name is checked before the download, so an unusable one costs no transfer.
    if (!url || !*url || !qa_download_detail::wide_file_name(fileName, path))
        return -1;
    CQiBuf data;
    if (qa_download_to_buffer(owner, url, data) != 0)
        return -1;
    if (data.writeToFile(path.c_str()) == Qinet::ok)
        return 0;
    // The buffer's writer keeps what it could not put in place beside the
    // target; a download is fetched again instead.
    DeleteFileW((path + L"_tmp").c_str());
    return -1;
}

void* qa_file_stream_download(HWND owner, const char* url, int32_t* length)
{
    if (length)
        *length = 0;
    CQiBuf data;
    // Without a place for the length the caller couldn't use the block, so nothing is fetched.
    if (!length || qa_download_to_buffer(owner, url, data) != 0)
        return nullptr;
    // An empty reply has length 0, for which qa_download_gwblock gives null without a message.
    void* block = qa_download_gwblock(owner, data.buf(), data.dataLen());
    if (block)
        *length = data.dataLen();
    return block;
}

void qa_release_file_stream(void* block)
{
    gwGfree(block);
}

int qa_file_get_content_type(HWND owner, const char* url, char* out, int32_t size)
{
    CQinet net;
    const char* user = nullptr;
    const char* password = nullptr;
    if (!out || size < 1 || !qa_download_detail::open_client(owner, url, net, user, password))
        return -1;
    // Declared after net and therefore destroyed before it, so the file handle goes before its
    // client.
    CQinetHandle file;
    CQiBuf type;
    if (net.httpOpenFile(url, user, password, file) != Qinet::ok ||
        net.httpGetResultContentType(file, type) != Qinet::ok)
        return -1;
    // Leaves room for the terminator: with size 10, "image/jpeg" is cut to "image/jpe".
    const size_t length = std::min(static_cast<size_t>(type.dataLen()), static_cast<size_t>(size - 1));
    std::memcpy(out, type.sz(), length);
    out[length] = '\0';
    return 0;
}

void qa_set_image_file_extension_by_contenttype(char* fileName, const char* contentType)
{
    if (!fileName || !contentType)
        return;
    char type[80] = {};
    // The type is normalised in a copy, cut to 79 characters; the comparisons below need it in
    // upper case and without blanks.
    qa_env_copy_text(type, sizeof type, contentType);
    gwstr_remove_blanks(type);
    gwstr_upper(type);
    const char* slash = std::strchr(type, '/');
    if (!std::strstr(type, "IMAGE") || !slash)
        return;
    static const char* const kTypes[][2] = {{"/JPEG", "JPG"}, {"/PNG", "PNG"}, {"/GIF", "GIF"}, {"/BMP", "BMP"}};
    const char* ext = nullptr;
    // The search is for a substring from the slash on, so parameters do no harm: "image/png; q=1"
    // still gives "PNG". The first match in table order wins.
    for (const auto& entry : kTypes)
        if (!ext && std::strstr(slash, entry[0]))
            ext = entry[1];
    if (!ext)
        return;
    // At least 300 bytes, or more for a longer name. The new extension can be longer than the old
    // one, so the caller's buffer must have room for the result.
    const size_t room = std::max(std::strlen(fileName) + 1, static_cast<size_t>(QA_PATH_SIZE));
    // Built apart from fileName, so the name stays untouched when the extension can't be set.
    std::string result(room, '\0');
    if (gwpath_set_ext(&result[0], static_cast<int32_t>(room), fileName, ext) == 0)
        std::memcpy(fileName, result.c_str(), std::strlen(result.c_str()) + 1);
}
