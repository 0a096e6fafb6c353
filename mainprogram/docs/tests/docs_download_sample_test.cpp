// The offline folder the build ships against an HTML download of the whole
// sample set: a loopback stand-in of the maker's web service serves each
// shipped document at its service address, the download saves every
// product (pages, thumbnails, models, attachments), every group page and the
// help pages in both languages, and the two folders hold the same files
// with the same bytes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app_settings.h"
#include "language/qlg_database.h"
#include "docs_attach.h"
#include "docs_download.h"
#include "docs_source.h"
#include "gwarray.h"
#include "http_standin.h"
#include "psel_catalog.h"
#include "psel_test_support.h"
#include "tav_test_support.h"

namespace {

// The plain files of a folder: name, bytes.
std::map<std::string, std::string> filesIn(const std::wstring& folder)
{
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files[pseltest::narrow(found.cFileName)] = tavtest::readFileBytes(folder + L"\\" + found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return files;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Serves each shipped file where the web service keeps it: product pages
// "<ID>_<n>_<code>.html" at the product service's ".../<ID>/<web code>/page/<n - 1>",
// group pages at the group service, thumbnails "<ID>_plst.<form>" at
// ".../<ID>/thumbnail" with their content type, models and documents at the
// document service under their names.
void serve(tavtest::HttpStandin& web, const std::map<std::string, std::string>& shipped)
{
    const std::map<std::string, std::string> webCodes = {{"UK", "en"}, {"FI", "fi"}};
    const std::map<std::string, std::string> imageTypes = {
        {"PNG", "image/png"}, {"GIF", "image/gif"}, {"BMP", "image/bmp"}, {"JPG", "image/jpeg"}};
    for (const auto& [name, bytes] : shipped) {
        const size_t plst = name.find("_plst.");
        if (plst != std::string::npos) {
            web.addFile("/wp-json/tav/v1/product/" + name.substr(0, plst) + "/thumbnail", bytes,
                        imageTypes.at(name.substr(plst + 6)));
            continue;
        }
        const size_t first = name.find('_'), last = name.rfind('_');
        const bool page = endsWith(name, ".html") && first != last && name.find('_', first + 1) == last &&
                          webCodes.count(name.substr(last + 1, name.size() - last - 6)) != 0;
        if (!page) {
            web.addFile("/wp-json/tav/v1/document/" + name, bytes);
            continue;
        }
        const std::string id = name.substr(0, first);
        const int number = std::stoi(name.substr(first + 1, last - first - 1));
        const std::string webCode = webCodes.at(name.substr(last + 1, name.size() - last - 6));
        if (id.find_first_not_of("0123456789") == std::string::npos)
            web.addFile("/wp-json/tav/v1/product-group/" + id + "/" + webCode + "/page", bytes, "text/html");
        else
            web.addFile("/wp-json/tav/v1/product/" + id + "/" + webCode + "/page/" + std::to_string(number - 1),
                        bytes, "text/html");
    }
}

// The product identifiers of the open product pages and the group numbers
// whose pages the shipped folder holds.
void chooseEverything(const std::map<std::string, std::string>& shipped, const char* code, docs_downloadtype* s)
{
    docs_download_product_ids(&s->products);
    const std::string tail = std::string("_1_") + code + ".html";
    for (const auto& file : shipped) {
        const std::string& name = file.first;
        if (endsWith(name, tail) && name.find_first_not_of("0123456789") == name.size() - tail.size())
            gwszarray_append(&s->groups, name.substr(0, name.size() - tail.size()).c_str());
    }
}

TEST(DocsDownloadSample, ADownloadOfEverythingSavesTheShippedOfflineFolder)
{
    const std::wstring offline = tavtest::binPath() + L"\\..\\Offline";
    const std::map<std::string, std::string> shipped = filesIn(offline);
    ASSERT_GT(shipped.size(), 150u) << "the build's offline folder";
    tavtest::HttpStandin web;
    ASSERT_TRUE(web.running());
    serve(web, shipped);

    const std::string savedHost = docs_web_host();
    const int16_t savedOffline = app_settings().offlinemode;
    app_settings().offlinemode = 0;
    docs_set_web_host(web.url("").c_str());
    docs_set_web_service();
    pseltest::useSampleFolders();
    ASSERT_EQ(psel_catalog_open(), 0);

    tavtest::TempDir out;
    const std::string dict = pseltest::narrow(tavtest::binPath()) + "\\data\\TAVQCQ.DDQ";
    for (const char* code : {"UK", "FI"}) {
        const std::string pages = pseltest::narrow(tavtest::binPath()) + "\\data\\TAV_" + code + ".ZUD";
        ASSERT_EQ(zud_init(dict.c_str(), pages.c_str()), 0) << pages;
        DocsDownloadState state;
        docs_downloadtype& s = state.get();
        std::snprintf(s.folder, sizeof s.folder, "%s", pseltest::narrow(out.path()).c_str());
        std::snprintf(s.filecode, sizeof s.filecode, "%s", code);
        s.content = s.models = s.attachments = s.thumbnails = s.help = 1;
        ASSERT_GE(zud_openDOS(), 0);
        chooseEverything(shipped, code, &s);
        zud_closeDOS();
        EXPECT_GT(s.products.count, 30) << code;
        std::vector<std::string> lines;
        EXPECT_EQ(docs_download_run(nullptr, &s, &lines), 0) << code;
        EXPECT_EQ(lines, (std::vector<std::string>{"All files imported succesfully!"})) << code;
        zud_release();
    }
    psel_catalog_close();
    docs_set_web_host(savedHost.c_str());
    app_settings().offlinemode = savedOffline;
    docs_set_web_service();

    const std::map<std::string, std::string> saved = filesIn(out.path());
    std::string onlyShipped, onlySaved, differ;
    for (const auto& [name, bytes] : shipped) {
        const auto it = saved.find(name);
        if (it == saved.end())
            onlyShipped += name + " ";
        else if (it->second != bytes)
            differ += name + " ";
    }
    for (const auto& file : saved)
        if (!shipped.count(file.first))
            onlySaved += file.first + " ";
    EXPECT_EQ(onlyShipped, "") << "shipped but not downloaded";
    EXPECT_EQ(onlySaved, "") << "downloaded but not shipped";
    EXPECT_EQ(differ, "") << "different bytes";
}

} // namespace
