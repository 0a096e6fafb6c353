// The method page: runs a method of the selected product into up to three
// off-screen pictures and shows them as a page in the web window.
#pragma once

#include <windows.h>

#include "html_page.h"

struct mlib_methodtype;
struct ombr_methoddatatype;

enum { METHODPAGE_PICTURES = 3, METHODPAGE_SIZE = 2000 };

class CMethodPage {
public:
    CMethodPage();
    ~CMethodPage();
    CMethodPage(const CMethodPage&) = delete;
    CMethodPage& operator=(const CMethodPage&) = delete;

    // Deletes the memory device contexts the current block holds (clearing
    // its slots) and the bitmaps, forgets the block and the method call
    // that drew it (mlib_forget_last_call) and resets the picture size to
    // 2000 x 2000.
    void release();
    // Runs the method for the block (borrowed until the next release): an
    // in-place method is called at once; any other draws into three fresh
    // pictures and its result is shown as the page, an error page, the
    // changed configuration or nothing.
    void run(const mlib_methodtype* method, ombr_methoddatatype* block);
    // Writes the pictures of the current run into the page and opens it in
    // the web window (the first picture itself when the page cannot be
    // made); false when no run is current.
    bool write();
    // Writes a page of one error paragraph and opens it; nothing when the
    // page cannot be made.
    void write_error(const wchar_t* message);

    // The picture size write saves (the rectangle's right and bottom).
    SIZE picture_size() const { return {rect_.right, rect_.bottom}; }

private:
    char page_[HTML_PATH_SIZE];
    HBITMAP bitmaps_[METHODPAGE_PICTURES];
    // The memory device contexts handed to the block: kept here too, since
    // a refill of the block may clear its slots while they still live.
    HDC dcs_[METHODPAGE_PICTURES];
    char pictures_[METHODPAGE_PICTURES][HTML_PATH_SIZE];
    RECT rect_;
    ombr_methoddatatype* block_;
};

// The program's one method page.
CMethodPage& methodpage();

// Makes the pictures a method draws into: for each of the three, the BMP
// path of the picture group, a bitmap compatible with dc of size x size and
// a memory context holding it, filled white. 0; 999 at the first failure
// (what was made stays in the arrays for the caller to delete).
int methodpage_make_pictures(HDC dc, int group, int size, HBITMAP* bitmaps, HDC* dcs,
                             char (*paths)[HTML_PATH_SIZE]);

// The language text (English default) of a method's error result.
void methodpage_error_text(int result, wchar_t* out, int size);
// Its language number; english receives the default text.
int methodpage_error_number(int result, const char** english);
