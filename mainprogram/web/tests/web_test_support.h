// Helpers of the web window and page tests: a temporary folder of their
// own, the search folders and offline mode the page head reads, and the
// folder the host-side checks read the written pages and pictures from.
#pragma once

#include <string>

#include "tav_test_support.h"

namespace webtest {

std::string narrow(const std::wstring& text);

// Points TMP at a fresh folder while it lives (or at a folder that does not
// exist, when made with missing = true), and back afterwards.
class ScopedTemp {
public:
    explicit ScopedTemp(bool missing = false);
    ~ScopedTemp();
    ScopedTemp(const ScopedTemp&) = delete;
    ScopedTemp& operator=(const ScopedTemp&) = delete;
    // The folder with its trailing separator.
    std::string folder() const;

private:
    tavtest::TempDir dir_;
    std::wstring old_;
    bool hadOld_ = false;
    bool missing_;
};

// The three search folders set to one folder, and the offline flag; restore
// puts back the sample folders and online mode.
void searchIn(const std::wstring& folder, bool offline);
void restoreSearch();

// bin/html-out, made when missing: the host-side check reads what is left there.
std::wstring outputFolder();

bool fileExists(const std::string& path);

} // namespace webtest
