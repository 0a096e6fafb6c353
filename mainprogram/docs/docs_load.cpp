// The product web pages of the technical document, offline and online.
#include "docs_load.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "docs_merge.h"
#include "downloads/qa_download.h"
#include "downloads/qa_netsettings.h"
#include "env/qa_appenv.h"
#include "html_page.h"

// The buffer gets one wide character per byte, which is enough because UTF-8 never needs more
// UTF-16 units than it has bytes; it is then cut to the converted length. Zero length skips the
// conversion, and a failed one gives an empty text.
std::wstring docs_from_utf8(const char* bytes, size_t length)
{
    // A byte order mark would otherwise stay as an invisible first character of the page.
    if (length >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF && static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes += 3;
        length -= 3;
    }
    std::wstring text(length, L'\0');
    const int n = length ? MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(length), &text[0],
                                               static_cast<int>(length))
                         : 0;
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    std::wstring out;
    out.reserve(text.size());
    // Only a carriage return directly before a line feed goes; a lone one stays.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n'))
            out += text[i];
    return out;
}

bool docs_load_page(std::wstring& document, const char* address, int mode)
{
    std::wstring page;
    if (qa_is_net_offline()) {
        std::ifstream file(address, std::ios::binary);
        if (!file)
            return false;
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        page = docs_from_utf8(bytes.data(), bytes.size());
        const char* folder = qa_get_offlinefolder();
        wchar_t wide[MAX_PATH] = L"";
        MultiByteToWideChar(CP_ACP, 0, folder ? folder : "", -1, wide, MAX_PATH);
        docs_local_links(page, wide);
    } else {
        int32_t length = 0;
        void* block = qa_file_stream_download(nullptr, address, &length);
        if (!block)
            return false;
        // The text is copied out of the block before the block is released. A download of zero
        // length ends at the empty check below.
        page = docs_from_utf8(static_cast<const char*>(block), static_cast<size_t>(length));
        qa_release_file_stream(block);
        docs_absolute_links(page, html_web_host());
    }
    if (page.empty())
        return false;
    // Both sources pass through here before the merge, so the document receives only the stripped
    // text.
    docs_strip_scripts(page);
    return docs_merge_page(page, document, mode);
}
