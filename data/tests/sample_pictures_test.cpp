// The pictures and offline pages of the sample set: a thumbnail of every
// catalogue product found by the offline picture search (.PNG before .GIF,
// .BMP and .JPG, in any folder), an offline page of every web-page tab and product group
// in each language with the picture it shows, and the location-window
// pictures the technical records name.
#include <gtest/gtest.h>

#include <stdio.h>
#include <windows.h>

#include <map>
#include <string>

#include "sample_data_fixture.h"
#include "tav_test_support.h"

namespace {

using namespace sampledata;

std::wstring offlinePath(const std::string& name)
{
    return tavtest::binPath() + L"\\..\\Offline\\" + std::wstring(name.begin(), name.end());
}

bool fileExists(const std::wstring& path)
{
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The image form its bytes show ("PNG", "GIF", "BMP" or empty) and its size.
std::string imageForm(const std::string& b, int* width, int* height)
{
    auto be32 = [&](size_t at) {
        return (u8At(b, at) << 24) | (u8At(b, at + 1) << 16) | (u8At(b, at + 2) << 8) | u8At(b, at + 3);
    };
    if (b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        *width = be32(16), *height = be32(20);
        return "PNG";
    }
    if (b.compare(0, 6, "GIF89a") == 0 || b.compare(0, 6, "GIF87a") == 0) {
        *width = u8At(b, 6) | u8At(b, 7) << 8, *height = u8At(b, 8) | u8At(b, 9) << 8;
        return "GIF";
    }
    if (b.compare(0, 2, "BM") == 0) {
        *width = i16At(b, 18), *height = i16At(b, 22);
        return "BMP";
    }
    return "";
}

TEST(SamplePictures, EveryCatalogueProductHasAThumbnailFoundOffline)
{
    Database db(L"TAVQPC.DDQ", L"TAVQPC.DUV");
    ASSERT_TRUE(db.ok());
    std::map<std::string, int> forms;
    for (const auto& key : recordKeys(db)) {
        if (key.first != "C")
            continue;
        std::string stem = key.second + "_plst";
        for (char& c : stem)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        std::string found;
        for (const char* extension : {".PNG", ".GIF", ".BMP", ".JPG"})
            if (fileExists(offlinePath(stem + extension))) {
                found = extension + 1;
                break;
            }
        ASSERT_FALSE(found.empty()) << key.second;
        int width = 0, height = 0;
        EXPECT_EQ(imageForm(tavtest::readFileBytes(offlinePath(stem + "." + found)), &width, &height), found)
            << key.second;
        EXPECT_EQ(width, 160) << key.second;
        EXPECT_EQ(height, 120) << key.second;
        ++forms[found];
    }
    EXPECT_GT(forms["PNG"], 20);
    EXPECT_GE(forms["GIF"], 2);
    EXPECT_GE(forms["BMP"], 1);
    EXPECT_TRUE(fileExists(dataPath(L"JEN_plst.GIF")))
        << "JEN's GIF lies in the data folder, searched before the offline folder, and its PNG is found first";
}

// The picture an offline page shows: the src of its img tag, beside it.
std::string pagePicture(const std::string& html)
{
    size_t at = html.find("<img src=\"");
    if (at == std::string::npos)
        return {};
    at += 10;
    return html.substr(at, html.find('"', at) - at);
}

TEST(SamplePictures, EveryWebPageTabAndGroupHasItsOfflinePageInEachLanguage)
{
    Database groups(L"TAVQPC.DDQ", L"TAVQPC.DUV");
    ASSERT_TRUE(groups.ok());
    for (const char* language : {"UK", "FI"}) {
        Database pages(L"TAVQCQ.DDQ", std::string(language) == "UK" ? L"TAV_UK.ZUD" : L"TAV_FI.ZUD");
        ASSERT_TRUE(pages.ok());
        int n = 0;
        for (const auto& key : recordKeys(pages)) {
            if (key.first != "P")
                continue;
            Record tab(pages, "P", key.second);
            if (tab.text(1510) != "D")
                continue;
            char name[100];
            snprintf(name, sizeof name, "%s_%d_%s.html", key.second.substr(0, key.second.rfind('_')).c_str(),
                     i16At(tab.bytes(1123), 0), language);
            std::string html = tavtest::readFileBytes(offlinePath(name));
            ASSERT_FALSE(html.empty()) << name;
            ++n;
            // The help view's pages are web pages without a product picture.
            if (key.second.rfind("HELP_", 0) == 0)
                continue;
            std::string picture = pagePicture(html);
            ASSERT_FALSE(picture.empty()) << name;
            for (char& c : picture)
                c = c == '/' ? '\\' : c;
            EXPECT_TRUE(fileExists(offlinePath(picture))) << picture;
        }
        EXPECT_GE(n, 9) << language;
        for (const auto& key : recordKeys(groups)) {
            if (key.first != "B")
                continue;
            char name[40];
            snprintf(name, sizeof name, "%5.5ld_1_%s.html", strtol(key.second.c_str(), nullptr, 10), language);
            EXPECT_TRUE(fileExists(offlinePath(name))) << name;
        }
    }
}

// Attribute 1520: entries "file[:n]" separated by ";"; each file lies in the
// data folder and holds the image form its name says.
TEST(SamplePictures, LocationPicturesLieInTheDataFolder)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    int n = 0;
    for (const auto& key : recordKeys(db)) {
        std::string list = Record(db, key.first.c_str(), key.second).text(1520);
        for (size_t start = 0; start < list.size();) {
            size_t end = list.find(';', start);
            std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? list.size() : end + 1;
            std::string file = entry.substr(0, entry.find(':'));
            int width = 0, height = 0;
            std::wstring path = dataPath(std::wstring(file.begin(), file.end()).c_str());
            std::string form = imageForm(tavtest::readFileBytes(path), &width, &height);
            std::string extension = file.substr(file.rfind('.') + 1);
            for (char& c : extension)
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(form, extension) << file;
            EXPECT_GT(width, 0) << file;
            ++n;
        }
    }
    EXPECT_GE(n, 2);
}

} // namespace
