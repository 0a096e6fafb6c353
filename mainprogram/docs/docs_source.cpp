// The document source handed to TavApi and the web service addresses.
#include "docs_source.h"

#include <cstdio>

#include "app_dialogs.h"
#include "app_language.h"
#include "app_settings.h"
#include "docs_attach.h"
#include "downloads/qa_netsettings.h"
#include "language/qlg_dialog.h"

namespace docs_source_detail {

// Indexed by docs_service, so the order must match that enum: DOCS_SERVICE_GROUP is 2 and picks
// the product-group path.
const char* const kServicePaths[] = {
    "/wp-json/tav/v1/document",
    "/wp-json/tav/v1/product",
    "/wp-json/tav/v1/product-group",
};

// CheckRadioButton clears every button from the first id to the last, so these two must stay
// neighbours in ascending order.
enum { RADIO_ONLINE = 110, RADIO_LOCAL = 111 };

INT_PTR CALLBACK source_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        qlg_setdlgname_wsz(dlg, 2402);
        app_dlg_item_text(dlg, RADIO_ONLINE, 2404, "Online web documents");
        app_dlg_item_text(dlg, RADIO_LOCAL, 2406, "Local copies");
        app_dlg_item_text(dlg, IDOK, 2001, "OK");
        app_dlg_item_text(dlg, IDCANCEL, 2002, "Cancel");
        CheckRadioButton(dlg, RADIO_ONLINE, RADIO_LOCAL, app_settings().offlinemode ? RADIO_LOCAL : RADIO_ONLINE);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            // The setting is stored before docs_set_web_service runs, because that function reads
            // offlinemode from the settings to tell TavApi the source.
            app_settings().offlinemode = IsDlgButtonChecked(dlg, RADIO_LOCAL) == BST_CHECKED ? 1 : 0;
            docs_set_web_service();
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: break;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace docs_source_detail

void docs_service_address(docs_service service, char* out)
{
    const char* host = docs_web_host();
    if (!host[0]) {
        out[0] = '\0';
        return;
    }
    // snprintf cuts an address that is too long and still terminates it. The callers' buffers must
    // hold DOCS_ADDRESS_SIZE bytes, since the size is not passed in.
    std::snprintf(out, DOCS_ADDRESS_SIZE, "%s%s", host, docs_source_detail::kServicePaths[service]);
}

void docs_set_web_service()
{
    char documents[DOCS_ADDRESS_SIZE];
    char products[DOCS_ADDRESS_SIZE];
    // Without a web host both addresses come back empty and are handed on that way, so this must
    // be called again once the host changes.
    docs_service_address(DOCS_SERVICE_DOCUMENT, documents);
    docs_service_address(DOCS_SERVICE_PRODUCT, products);
    qa_set_net_download_info(static_cast<uint16_t>(app_settings().offlinemode ? 1 : 0), "", "", documents, products);
}

void docs_group_page_url_in(const char* group, const char* webcode, char* out)
{
    char service[DOCS_ADDRESS_SIZE];
    docs_service_address(DOCS_SERVICE_GROUP, service);
    // Stopping here keeps a missing host from turning into a relative address such as
    // "/group/en/page".
    if (!service[0]) {
        out[0] = '\0';
        return;
    }
    std::snprintf(out, DOCS_ADDRESS_SIZE, "%s/%s/%s/page", service, group, webcode);
}

void docs_group_page_url(const char* group, char* out)
{
    docs_group_page_url_in(group, app_language_state().webcode, out);
}

void docs_product_page_url_in(const char* product, int page, const char* webcode, char* out)
{
    char service[DOCS_ADDRESS_SIZE];
    docs_service_address(DOCS_SERVICE_PRODUCT, service);
    if (!service[0]) {
        out[0] = '\0';
        return;
    }
    // Page 1 of product JEN in language "en" ends in "/product/JEN/en/page/0".
    std::snprintf(out, DOCS_ADDRESS_SIZE, "%s/%s/%s/page/%d", service, product, webcode, page - 1);
}

void docs_product_page_url(const char* product, int page, char* out)
{
    docs_product_page_url_in(product, page, app_language_state().webcode, out);
}

void docs_thumbnail_url(const char* product, char* out)
{
    // Cleared first, so that the caller reads an empty string when the call below writes nothing.
    out[0] = '\0';
    qa_web_page_thumbnail_URL(product, out);
}

int docs_source_dialog(HWND owner)
{
    const INT_PTR rc = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(470), owner,
                                       docs_source_detail::source_dialog_proc, 0);
    // DialogBoxParamW answers 0 or -1 when the dialog cannot be opened, and both count as a cancel
    // here.
    return rc == IDOK ? 0 : -1;
}
