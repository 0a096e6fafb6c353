// The product document source (online from the maker's web service or from
// the local copies) and the web service addresses that go with it: what
// TavApi learns at start-up and whenever the source changes, and the address
// forms of product pages, group pages and thumbnails.
#pragma once

#include <windows.h>

enum {
    DOCS_ADDRESS_SIZE = 600,  // bytes of every address output, terminator included
};

enum docs_service {
    DOCS_SERVICE_DOCUMENT,
    DOCS_SERVICE_PRODUCT,
    DOCS_SERVICE_GROUP,
};

// The service address (DOCS_ADDRESS_SIZE bytes): the maker's web host
// (docs_web_host) followed by the service's path. Empty while no host is
// set, so that no address is formed against the program's own folder.
void docs_service_address(docs_service service, char* out);
// Gives TavApi the document source (the offline setting), an empty user
// name and password, and the document and product service addresses.
void docs_set_web_service();
// Both page addresses are empty while the service address is.
// "%s/%s/%s/page": group service, group number, web page language code.
void docs_group_page_url(const char* group, char* out);
// "%s/%s/%s/page/%d": product service, product identifier, web page
// language code, page - 1 (the service counts pages from 0).
void docs_product_page_url(const char* product, int page, char* out);
// The same two in a given web page language code (the HTML download's).
void docs_group_page_url_in(const char* group, const char* webcode, char* out);
void docs_product_page_url_in(const char* product, int page, const char* webcode, char* out);
// TavApi's thumbnail address of the product; empty when it forms none.
void docs_thumbnail_url(const char* product, char* out);
// Dialog 470: online web documents or local copies, the current source
// marked. OK stores the choice in the settings and calls
// docs_set_web_service: 0; Cancel changes nothing: -1.
int docs_source_dialog(HWND owner);
