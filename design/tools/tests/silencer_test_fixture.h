// The user silencers of a test: the sample catalogue open (its dampers are
// what a silencer can fit), the user silencer file in a folder of the
// test's own and the technical database's dictionary found in bin/data.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "catalogue_fixture.h"
#include "env/qa_appenv.h"
#include "silencers/qpsi.h"
#include "tav_test_support.h"

namespace silencertest {

class UserSilencers : public duvtest::SampleCatalogue {
protected:
    void SetUp() override
    {
        duvtest::SampleCatalogue::SetUp();
        data = duvtest::narrow(tavtest::binPath() + L"\\data");
        qa_init_paths("TavTest", data.c_str(), data.c_str(), data.c_str(), "");
        qpsi_set_common_folder(duvtest::narrow(folder.path()).c_str());
        ASSERT_EQ(qpsi_read_silencers(ddq().c_str()), 0);
    }
    void TearDown() override
    {
        gwarray_reset(qpsi_get_silencers_pointer());
        qpsi_set_common_folder(nullptr);
        qa_init_paths("", "", "", "", "");
        duvtest::SampleCatalogue::TearDown();
    }
    std::string ddq() const { return data + "\\TAVQTD.DDQ"; }
    std::wstring silencerFile() const
    {
        char path[MAX_PATH] = "";
        qpsi_file_path(path);
        std::wstring wide(path, path + std::strlen(path));
        return wide;
    }
    // The user silencers, saved into their file.
    void store(std::initializer_list<qpsi_silencertype> silencers)
    {
        gwarray* library = qpsi_get_silencers_pointer();
        gwarray_reset(library);
        for (const qpsi_silencertype& s : silencers)
            gwarray_append(library, &s);
        ASSERT_EQ(qpsi_save_silencers(ddq().c_str()), 0);
    }

    tavtest::TempDir folder;
    std::string data;
};

} // namespace silencertest
