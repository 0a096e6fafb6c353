// The method page: pictures drawn by a method, saved as BMP files and shown
// on a page; error results shown as a page of one red paragraph.
#include "methodpage.h"

#include "app_mainwnd.h"
#include "gwdlg.h"
#include "html_bitmap.h"
#include "language/qlg_texts.h"
#include "mlib_host.h"
#include "ombr_methoddata.h"
#include "psel_panel.h"
#include "webwnd.h"

namespace methodpage_detail {

// Turns one method run into what the web window shows. run makes the bitmaps and memory contexts,
// lends the contexts to the caller's block and calls the method; its result then selects write,
// write_error, the product panel or no display. The pictures outlive the page, so write can save
// and show them again until release drops them. Negative results and other unexpected ones reach
// the user through a table of language numbers with English defaults.
struct ErrorText {
    int result;
    int number;
    const char* english;
};

const ErrorText kErrorTexts[] = {
    {-19999, 4016, "Airflow out of operation range"},
    {-19998, 4020, "Technical data not available for\r\nsupply and exhaust device combination"},
    {-19997, 4022, "Water flow out of operation range"},
    {-19996, 4046, "Perforated ceiling is too close of device"},
    {-19995, 4108, "Design data must be build before this command"},
    {-19994, 4116, "Supply device type required with current method!"},
};

} // namespace methodpage_detail

CMethodPage::CMethodPage() : page_(), bitmaps_(), dcs_(), pictures_(), rect_{0, 0, METHODPAGE_SIZE, METHODPAGE_SIZE},
                             block_(nullptr)
{
}

CMethodPage::~CMethodPage()
{
    release();
}

void CMethodPage::release()
{
    for (int i = 0; i < METHODPAGE_PICTURES; ++i) {
        // The slot is cleared only while it still holds this page's own context; a different
        // handle in it is left alone.
        if (block_ && block_->dc[i] == dcs_[i])
            block_->dc[i] = nullptr;
        // The context goes first: a bitmap must not be deleted while it is still selected into a
        // device context.
        if (dcs_[i])
            DeleteDC(dcs_[i]);
        dcs_[i] = nullptr;
        if (bitmaps_[i])
            DeleteObject(bitmaps_[i]);
        bitmaps_[i] = nullptr;
    }
    block_ = nullptr;
    // An export asks whether a method is shown for the product view's block:
    // with the page gone, none is.
    mlib_forget_last_call();
    rect_ = {0, 0, METHODPAGE_SIZE, METHODPAGE_SIZE};
}

void CMethodPage::run(const mlib_methodtype* method, ombr_methoddatatype* block)
{
    // Must come before block_ is replaced, because release uses the old pointer to clear the
    // previous block's slots.
    release();
    block_ = block;
    if (!method || !block)
        return;
    // An in-place method gets no pictures and needs neither the web window nor a temporary folder.
    if (method->inplace) {
        if (mlib_call(method, block) == 1)
            psel_show_method_result(app_mainwnd(), block);
        gwdlg_enable(app_mainwnd(), PSEL_DESIGNDATA_ID, block->editpossible);
        return;
    }
    HWND web = webwnd_handle();
    if (!web)
        return;
    HDC webDc = GetDC(web);
    if (!webDc)
        return;
    if (html_method_file(page_) != 0) {
        ReleaseDC(web, webDc);
        return;
    }
    // The web window's context serves only as the model for compatible bitmaps, so it can be
    // released while the pictures live on.
    int result = methodpage_make_pictures(webDc, 0, METHODPAGE_SIZE, bitmaps_, dcs_, pictures_);
    // Copied even after a failure: release left dcs_ null, so pictures that were not made give
    // null slots.
    for (int i = 0; i < METHODPAGE_PICTURES; ++i)
        block->dc[i] = dcs_[i];
    ReleaseDC(web, webDc);
    if (result == 0) {
        result = mlib_call(method, block);
        // Applies whatever the method returned, so a count of 0 becomes 1 after an error too.
        if (block->npictures == 0)
            block->npictures = 1;
    }
    if (result == 0) {
        write();
    } else if (result == 1) {
        // 999, from the method or from methodpage_make_pictures, matches no branch and shows
        // nothing.
        psel_show_method_result(app_mainwnd(), block);
    } else if (result != 999) {
        wchar_t text[300] = L"";
        methodpage_error_text(result, text, 300);
        write_error(text);
    }
    gwdlg_enable(app_mainwnd(), PSEL_DESIGNDATA_ID, block->editpossible);
}

bool CMethodPage::write()
{
    if (!block_)
        return false;
    if (block_->npictures == 0)
        block_->npictures = 1;
    // A size of 0 or less keeps the current one, which is 2000 after a release.
    if (block_->picwidth > 0)
        rect_.right = block_->picwidth;
    if (block_->picheight > 0)
        rect_.bottom = block_->picheight;
    // Only three pictures exist, whatever count the method reports.
    const int limit = METHODPAGE_PICTURES;
    const int count = block_->npictures < limit ? block_->npictures : limit;
    int status = 0;
    html_page page = html_open_page(page_, &status);
    if (!page) {
        webwnd_open_url(pictures_[0]);
        return true;
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            html_write_page_break(*page);
        // Each picture is saved before the page opens, so its image links already lead to files.
        html_save_bitmap(pictures_[i], bitmaps_[i], dcs_[i], rect_.right, rect_.bottom);
        html_write_image(*page, pictures_[i]);
    }
    html_close_page(std::move(page), status);
    webwnd_open_url(page_);
    return true;
}

void CMethodPage::write_error(const wchar_t* message)
{
    // Uses its own path buffer, so an error page needs no current run.
    char path[HTML_PATH_SIZE] = "";
    if (html_method_file(path) != 0)
        return;
    int status = 0;
    html_page page = html_open_page(path, &status);
    if (!page)
        return;
    std::wstring text;
    html_error_par(text, message ? message : L"");
    page->write(text);
    html_close_page(std::move(page), status);
    webwnd_open_url(path);
}

CMethodPage& methodpage()
{
    static CMethodPage page;
    return page;
}

int methodpage_make_pictures(HDC dc, int group, int size, HBITMAP* bitmaps, HDC* dcs,
                             char (*paths)[HTML_PATH_SIZE])
{
    const RECT rect = {0, 0, size, size};
    for (int i = 0; i < METHODPAGE_PICTURES; ++i) {
        HDC memory = nullptr;
        // The bitmap is stored inside the condition, so the caller can delete it even when
        // creating the context fails.
        if (html_bitmap_file(paths[i], group, i) == 0 &&
            (bitmaps[i] = CreateCompatibleBitmap(dc, size, size)) != nullptr)
            memory = CreateCompatibleDC(dc);
        if (!memory)
            return 999;
        dcs[i] = memory;
        SelectObject(memory, bitmaps[i]);
        // A new bitmap's contents are undefined; this gives a white ground wherever the method
        // draws nothing.
        FillRect(memory, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    return 0;
}

int methodpage_error_number(int result, const char** english)
{
    // -19997 gives 4022, for example, while -5 is not in the table and falls through to 4018.
    for (const methodpage_detail::ErrorText& e : methodpage_detail::kErrorTexts) {
        if (e.result == result) {
            *english = e.english;
            return e.number;
        }
    }
    *english = "Selected information is not available for\r\nthis product configuration";
    return 4018;
}

void methodpage_error_text(int result, wchar_t* out, int size)
{
    const char* english = nullptr;
    const int number = methodpage_error_number(result, &english);
    qlg_copy_wsz_def(out, number, size, english);
}
