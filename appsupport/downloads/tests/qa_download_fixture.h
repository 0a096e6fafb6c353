// The common scene of the download tests: a stand-in web service with the
// model and product paths, three search folders handed over as the program,
// data and offline folders, an empty download cache, and the environment set
// back afterwards.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "downloads/qa_download.h"
#include "downloads/qa_netsettings.h"
#include "downloads/qa_pyrrin_fetch.h"
#include "env/qa_appenv.h"
#include "http_standin.h"
#include "model/tests_common/qmd_builder.h"
#include "tav_test_support.h"

namespace qadltest {

inline std::string narrow(const std::wstring& text)
{
    char buffer[600] = {};
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// A small model file whose model name tells it apart.
inline std::string modelBytes(const std::string& modelName, int length)
{
    qmdtest::QmdBuilder b;
    std::string message;
    EXPECT_TRUE(b.parse("rec 00 0\ni32 1204 2019080\nwtext 1505 " + modelName + "\nrec AP 1\ntext 1501 L\nf32 1304 " +
                            std::to_string(length) + "\n",
                        &message))
        << message;
    const qmdtest::Bytes bytes = b.build();
    return std::string(bytes.begin(), bytes.end());
}

class DownloadTest : public ::testing::Test {
protected:
    static constexpr const char* kDocuments = "/wp-json/tav/v1/document";
    static constexpr const char* kProducts = "/wp-json/tav/v1/product";

    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        saved_ = qa_env();
        for (const wchar_t* folder : {L"prog", L"data", L"offline"})
            ASSERT_TRUE(CreateDirectoryW(temp.file(folder).c_str(), nullptr));
        qa_init_paths("Tav Test", narrow(temp.file(L"prog")).c_str(), narrow(temp.file(L"data")).c_str(),
                      narrow(temp.file(L"offline")).c_str(), "");
        qa_set_net_download_info(0, "", "", server.url(kDocuments).c_str(), server.url(kProducts).c_str());
        qa_set_pyrrin_test_url("");
        qa_set_thumbnail_test_url("");
        qa_download_cache_clear();
        // A call without a name makes the next name of each fetch a new one.
        int32_t length = 0;
        qa_read_pyrrin(nullptr, 0);
        qa_read_pyrrin_to_stream(nullptr, 0, &length);
    }
    void TearDown() override
    {
        qa_download_cache_clear();
        qa_env() = saved_;
    }

    std::string document(const std::string& name) const { return server.url(std::string(kDocuments) + "/" + name); }
    void serveModel(const std::string& name, const std::string& bytes)
    {
        server.addFile(std::string(kDocuments) + "/" + name, bytes);
    }
    // Requests the stand-in saw for this path.
    size_t requestsFor(const std::string& path) const
    {
        size_t count = 0;
        for (const auto& request : server.requests())
            count += request.target == path ? 1 : 0;
        return count;
    }

    tavtest::HttpStandin server;
    tavtest::TempDir temp;

private:
    qa_appenv saved_{};
};

} // namespace qadltest
