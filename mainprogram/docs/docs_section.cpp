// The method section: three off-screen pictures handed to the method, saved
// and written as a page in memory.
#include "docs_section.h"

#include <windows.h>

#include "html_bitmap.h"
#include "html_page.h"
#include "methodpage.h"
#include "mlib_host.h"
#include "ombr_methoddata.h"
#include "webwnd.h"

namespace docs_section_detail {

// The pictures of one section, deleted when it ends.
struct SectionPictures {
    // Entry i of the three arrays describes picture i. The null starting values let the destructor
    // skip pictures that were never made.
    HBITMAP bitmaps[METHODPAGE_PICTURES] = {};
    HDC dcs[METHODPAGE_PICTURES] = {};
    char paths[METHODPAGE_PICTURES][HTML_PATH_SIZE] = {};
    ombr_methoddatatype* block = nullptr;
    SectionPictures() = default;
    SectionPictures(const SectionPictures&) = delete;
    SectionPictures& operator=(const SectionPictures&) = delete;
    ~SectionPictures()
    {
        for (int i = 0; i < METHODPAGE_PICTURES; ++i) {
            // The block outlives these pictures, so a device context about to be deleted is taken
            // out of it first. One that the method itself put there is left alone.
            if (block && block->dc[i] == dcs[i])
                block->dc[i] = nullptr;
            // The context goes before its bitmap, because GDI does not delete a bitmap while it is
            // selected into a context.
            if (dcs[i])
                DeleteDC(dcs[i]);
            if (bitmaps[i])
                DeleteObject(bitmaps[i]);
        }
    }
};

} // namespace docs_section_detail

int docs_method_section(const mlib_methodtype* entry, ombr_methoddatatype* block, int group, std::wstring& text)
{
    text.clear();
    HWND web = webwnd_handle();
    if (!entry || !block || entry->inplace || !web)
        return -1;
    HDC webDc = GetDC(web);
    if (!webDc)
        return -1;
    docs_section_detail::SectionPictures pictures;
    pictures.block = block;
    RECT rect = {0, 0, METHODPAGE_SIZE, METHODPAGE_SIZE};
    int result = methodpage_make_pictures(webDc, group, METHODPAGE_SIZE, pictures.bitmaps, pictures.dcs,
                                          pictures.paths);
    // The method draws into the contexts it finds in the block, so they must be there before
    // mlib_call.
    for (int i = 0; i < METHODPAGE_PICTURES; ++i)
        block->dc[i] = pictures.dcs[i];
    ReleaseDC(web, webDc);
    if (result == 0)
        result = mlib_call(entry, block);
    if (result == 0) {
        // A method that succeeds without giving a picture count is taken to have drawn one
        // picture.
        if (block->npictures == 0)
            block->npictures = 1;
        // Only a positive size replaces METHODPAGE_SIZE. With picwidth 600 and picheight 0 the
        // saved part is 600 wide and METHODPAGE_SIZE high.
        if (block->picwidth > 0)
            rect.right = block->picwidth;
        if (block->picheight > 0)
            rect.bottom = block->picheight;
        const int count = block->npictures < METHODPAGE_PICTURES ? block->npictures : METHODPAGE_PICTURES;
        const int status = html_page_head(text);
        for (int i = 0; i < count; ++i) {
            // Breaks stand between pictures only, so three pictures get two breaks and the page
            // does not end on an empty sheet.
            if (i > 0)
                html_page_break(text);
            html_save_bitmap(pictures.paths[i], pictures.bitmaps[i], pictures.dcs[i], rect.right, rect.bottom);
            html_image_par(text, pictures.paths[i]);
        }
        html_page_end(text, status);
    } else if (result != 1 && result != 999) {
        wchar_t message[300] = L"";
        methodpage_error_text(result, message, 300);
        const int status = html_page_head(text);
        html_error_par(text, message);
        html_page_end(text, status);
    }
    return result;
}
