#include "qa_netsettings.h"

#include <cstring>
#include <string>

#include "base/qinet.h"
#include "env/qa_appenv.h"

namespace qa_netsettings_detail {

// Stores text when it fits the field whole; otherwise empties the field.
bool store_whole(char* field, int32_t size, const char* text)
{
    const bool fits = !text || strnlen(text, static_cast<size_t>(size)) < static_cast<size_t>(size);
    qa_env_copy_text(field, size, fits ? text : "");
    return fits;
}

// The name as one path segment: unreserved characters as they are, every
// other byte (a "/", "?", "#", "%", blanks, bytes above 127) as %XX. False
// for a name that would name no file or step up a level.
bool encode_segment(const char* name, std::string& out)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    static const char kHex[] = "0123456789ABCDEF";
    out.clear();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        const unsigned char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return true;
}

// Copies text into an out buffer of QA_TESTURL_SIZE bytes when it fits.
bool put_url(char* out, const std::string& text)
{
    if (!out || text.size() >= QA_TESTURL_SIZE)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

} // namespace qa_netsettings_detail

void qa_set_net_download_info(uint16_t offline, const char* user, const char* password, const char* modelBaseUrl,
                              const char* webBaseUrl)
{
    using namespace qa_netsettings_detail;
    qa_appenv& env = qa_env();
    env.offline = offline;
    if (!store_whole(env.netuser, QA_NETUSER_SIZE, user) | !store_whole(env.netpassword, QA_NETUSER_SIZE, password)) {
        env.netuser[0] = '\0';
        env.netpassword[0] = '\0';
    }
    store_whole(env.modelbaseurl, QA_BASEURL_SIZE, modelBaseUrl);
    store_whole(env.webbaseurl, QA_BASEURL_SIZE, webBaseUrl);
}

uint16_t qa_is_net_offline(void)
{
    return qa_env().offline;
}

void qa_set_pyrrin_test_url(const char* url)
{
    qa_netsettings_detail::store_whole(qa_env().modeltesturl, QA_TESTURL_SIZE, url);
}

void qa_set_thumbnail_test_url(const char* url)
{
    qa_netsettings_detail::store_whole(qa_env().thumbtesturl, QA_TESTURL_SIZE, url);
}

int qa_get_full_pyrrin_URL(const char* name, char* out)
{
    using namespace qa_netsettings_detail;
    const qa_appenv& env = qa_env();
    std::string segment;
    if (!env.modelbaseurl[0] || !encode_segment(name, segment))
        return -1;
    return put_url(out, std::string(env.modelbaseurl) + "/" + segment) ? 0 : -1;
}

void qa_web_page_thumbnail_URL(const char* page, char* out)
{
    using namespace qa_netsettings_detail;
    const qa_appenv& env = qa_env();
    std::string segment;
    if (env.webbaseurl[0] && encode_segment(page, segment))
        put_url(out, std::string(env.webbaseurl) + "/" + segment + "/thumbnail");
    if (env.thumbtesturl[0])
        put_url(out, env.thumbtesturl);
}

void qa_net_credentials_for(const char* url, const char** user, const char** password)
{
    const qa_appenv& env = qa_env();
    const bool toService = env.netuser[0] && url &&
                           ((env.modelbaseurl[0] && CQinet::sameOrigin(url, env.modelbaseurl)) ||
                            (env.webbaseurl[0] && CQinet::sameOrigin(url, env.webbaseurl)));
    *user = toService ? env.netuser : nullptr;
    *password = toService ? env.netpassword : nullptr;
}
