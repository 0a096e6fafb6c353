// The offered products of dialog 320: every catalogue product of the run's
// user group and application that the catalogue marks with kind 5.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "dialogs/quickselect/qsel320_dialog.h"
#include "downloads/qa_netsettings.h"
#include "downloads/qa_offline_image.h"
#include "groups/qpcga_read.h"
#include "product/qpcp_classify.h"

// A record without attribute 1509, or with an empty one, is visible everywhere; otherwise its
// letters are checked against the run's application.
int qsel_product_visible(qb_file_handle db, const qb_record* rec)
{
    char letters[100] = "";
    uint16_t count = 0;
    if (!qbcopyatt(db, rec, 1509, &count, letters, sizeof letters - 1) || letters[0] == '\0')
        return 1;
    return duv_visible_in_application(letters, qsel320_st.application) ? 1 : 0;
}

int qsel_attr1128_is5(qb_file_handle db, const qb_record* rec)
{
    int16_t kind = 0;
    uint16_t count = 0;
    return qbcopyatt(db, rec, 1128, &count, &kind, sizeof kind) && kind == 5 ? 1 : 0;
}

// Appends the matching products to the run's list. Returns -1 when the database can't be opened or
// a product can't be read; products appended before the failure stay in the list.
int qsel320_read_products(HWND parent)
{
    const qb_file_handle db = duv_beginread();
    if (db < 0)
        return -1;
    int result = 0;
    for (qb_record* rec = qbfirstmember(db, "C"); rec != nullptr;) {
        char cls[8] = "";
        char id[100] = "";
        qbgetID(db, rec, cls, id);
        // Trailing blanks are cut from the record's id, since it is used below to read the product
        // and to name its picture.
        for (std::size_t n = std::strlen(id); n > 0 && id[n - 1] == ' '; --n)
            id[n - 1] = '\0';
        if (qpcga_product_has_user_grp(db, rec, qsel320_st.usergroup) && qsel_attr1128_is5(db, rec) &&
            qsel_product_visible(db, rec)) {
            std::vector<qsel320_producttype> entry(1);
            std::memset(entry.data(), 0, sizeof entry[0]);
            qpcexe_init(&entry[0].config);
            if (qpcexe_read_product(parent, &entry[0].config, id, qsel320_st.language) != 0) {
                // The failed entry never reaches the list, so its configuration is released here,
                // and the record too, as the break skips the release at the loop's end.
                qpcexe_release(&entry[0].config);
                qbreleaserec(rec);
                result = -1;
                break;
            }
            // Offline there is no download, so the picture comes from the offline images; an empty
            // path means none.
            if (qa_is_net_offline()) {
                char name[120];
                std::snprintf(name, sizeof name, "%s_plst", id);
                if (!qa_get_offline_image_full_filename(name, entry[0].picture, sizeof entry[0].picture))
                    entry[0].picture[0] = '\0';
            }
            gwarray_append(&qsel320_st.products, entry.data());
        }
        // The next record is found from the current one, so it must be fetched before the current
        // one is released.
        qb_record* next = qbnextmember(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    duv_endread();
    return result;
}
