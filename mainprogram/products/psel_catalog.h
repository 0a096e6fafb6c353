// The catalogue the program keeps for its whole run: the database opened at
// start-up, the tables read in the user's language, and the questions other
// parts ask of it (a product's name, a product found by name, a product's
// reference name for a sales organisation).
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "gwdate.h"

enum {
    PSEL_SALESORG_SIZE = 31,  // the current sales organisation code: at most 30 characters
};

// The catalogue record, one per process. The tables are TavDuv's, each
// made, read and released by its own TavDuv functions; products holds
// qpcptype records (first name 1512, second name in the language, reference
// names of 1591).
struct psel_catalogtype {
    int16_t language;       // 1512 at start
    int16_t nameattribute;  // 2552 at start
    gwarray groups;         // qpcgtype of the user's product profile
    gwarray tolvixgroups;   // qpcgtype of the second range
    gwarray colors;
    gwarray baskets;
    gwarray salesorgs;
    gwarray plants;
    gwarray spareparts;
    gwarray deliveryschedules;
    gwarray transportschedules;
    gwarray ztas;
    gwarray products;
    gwarray localtrading;
    gwarray localtrading2;
    char salesorg[PSEL_SALESORG_SIZE];
    int16_t salesorglanguage;
    gwarray tolvixproducts;  // duv_localtradingtype of the current organisation
};

// The record of this process.
psel_catalogtype& psel_catalog();

// The attribute that holds product names in a language: L + 1040 up to
// 1517, L + 1038 from 1518 to 1521, L + 1037 above.
int16_t psel_catalog_name_attribute(int16_t language);

// Clears the record (language 1512, names 2552), makes every table, finds
// "TAVQPC.DDQ" and "TAVQPC.DUV" among the data folders, opens the catalogue
// and reads the sales organisations, plants, baskets and both schedules in
// one read bracket. 0; -1 when a file is missing, the database cannot be
// opened or the read cannot begin (the tables stay empty).
int psel_catalog_open();
// Closes the catalogue and releases every table.
void psel_catalog_close();
// Sets the language and its name attribute, then in one read bracket (none
// when it cannot begin) reads the colours, both group sets and the product
// list of the language.
void psel_catalog_set_language(uint16_t language);
// The catalogue's language number.
short psel_catalog_language();
// Empties the first group set and reads the groups of the language for the
// user's product profile and the application "D".
void psel_catalog_read_groups();
// Empties the second set and reads the groups of the second range.
void psel_catalog_read_tolvix_groups();
// Makes the organisation current and reads its second-range products: 0;
// the same organisation in the same language again is 0 at once; -1 for an
// empty code, and for an unknown one after "Sales organization not found in
// duv!" (its product list stays empty).
int psel_catalog_set_sales_org(const char* code);
// The catalogue's date of a sales organisation (its attribute 1250): 0 with
// the date, -1 when the organisation is not known.
int psel_sales_org_date(const char* code, gwdate* out);
// The product list entry of a full code's product identifier (without
// case); null when none. Valid until the product list is read again.
const struct qpcptype* psel_catalog_find_product(const char* fullcode);
// The product's second name when it has one, else its first (size in
// characters); -1 when the product is not in the list.
int psel_catalog_product_name(const char* fullcode, wchar_t* out, int size);
// The identifier of the first product whose first or second name equals
// the name without case (out: at least 21 bytes); -1 for an empty name or
// no match.
int psel_catalog_find_by_name(const wchar_t* name, char* out);
// The product's reference name for the sales organisation: the first
// non-empty one of its list whose organisation equals it without case, else
// TavDuv's default; -1 when the product is not in the list. out holds at
// least 21 bytes.
int psel_catalog_sap_name(const char* fullcode, const char* salesorg, char* out);
