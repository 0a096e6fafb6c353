/*
 * Gives the shared database handle, opening the files only when none is open, and rounds flow
 * limits, 47 becoming 40 as lower and 50 as upper.
 */
#include "base/cadexp_techdb.h"

#include "acoustics/qpca_soundbands.h"
#include "cadadjust/qpca_round.h"
#include "db/qtd_database.h"
#include "memo/qa_findfile.h"

int16_t cadexp_techdb_handle(void)
{
    qpca_setroomdamp(4.0f);
    const int16_t open = qtd_gethandle();
    if (open >= 0)
        return open;
    char ddq[300];
    char qtd[300];
    // A missing first file ends the search for the second.
    if (!qa_findfile(ddq, "TAVQTD.DDQ", 1) || !qa_findfile(qtd, "TAVQTD.QTD", 1))
        return -1;
    return qtd_open_database(ddq, qtd);
}

void cadexp_round_flow_limits(float* lower, float* upper)
{
    if (lower)
        *lower = qpca_round_down_1digit(*lower);
    if (upper)
        *upper = qpca_round_up_1digit(*upper);
}
