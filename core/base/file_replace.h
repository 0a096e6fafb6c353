// CFileReplace: writes a file beside its target and replaces the target only
// when the new file was written whole, so a failed write keeps the old file.
#pragma once

#include "base/kestrum_api.h"

class KESTRUM_API CFileReplace {
public:
    // Creates a fresh temporary file in the target's folder; ok() tells whether it could.
    explicit CFileReplace(const wchar_t* targetPath);
    // Removes the temporary file unless commit() moved it onto the target.
    ~CFileReplace();
    CFileReplace(const CFileReplace&) = delete;
    CFileReplace& operator=(const CFileReplace&) = delete;

    bool ok() const;
    // Appends bytes to the temporary file; false (and the commit refused) when not all were written.
    bool write(const void* bytes, unsigned long n);
    // Closes the temporary file and moves it over the target; false leaves the target as it was.
    bool commit();

private:
    void discard();

    void* m_file;
    wchar_t* m_target;
    wchar_t* m_temp;
    bool m_failed;
};
