/*
 * Looks up the model names of a configured product in the technical database and builds the model
 * file names of an air device from them. The configuration is turned into parameter text, which is
 * looked up together with the base code; a name that is not found stays the product id. For an air
 * device the lookup runs once for the device and, where it applies, once for its sub-product. The
 * database is opened at the first need and left open for later calls.
 */
#include "psel_model_names.h"

#include <windows.h>

#include <cstdio>

#include "db/qtd_database.h"
#include "memo/qa_findfile.h"
#include "ombr_methoddata.h"
#include "psel_panel.h"
#include "searchcode/qpca_searchcode.h"
#include "varbuf/qa_params.h"

int16_t qtd_open_on_demand()
{
    const int16_t handle = qtd_gethandle();
    if (handle >= 0)
        return handle;
    char ddq[MAX_PATH] = "";
    char data[MAX_PATH] = "";
    // The search stops at the first missing file, so with both gone only TAVQTD.DDQ is reported.
    if (!qa_findfile(ddq, "TAVQTD.DDQ", 1) || !qa_findfile(data, "TAVQTD.QTD", 1))
        return -1;
    return qtd_open_database(ddq, data);
}

int psel_model_names_of(const qpcexetype* config, char* first, char* second)
{
    if (!config || !config->product.productid[0])
        return -1;
    // Both names are set before the database is touched, so the returns of 0 below still leave
    // usable names.
    std::snprintf(first, PSEL_QTD_MODEL_NAME_SIZE, "%s", config->product.productid);
    std::snprintf(second, PSEL_QTD_MODEL_NAME_SIZE, "%s", config->product.productid);
    qa_propar pairs[QA_PROPAR_SLOTS] = {};
    char accessories[QA_ACCESSORY_SIZE] = "";
    const int count = psel_params_to_list(config, pairs, accessories, nullptr);
    char partext[601] = "";
    if (count > 0)
        qa_varbuf_write_params_ex(pairs, accessories, static_cast<int16_t>(count), partext, sizeof partext);
    if (qtd_open_on_demand() < 0)
        return 0;
    const int16_t handle = qtd_beginread();
    if (handle < 0)
        return 0;
    // Separate buffers keep the product id in place when only one name is found.
    char found1[PSEL_QTD_MODEL_NAME_SIZE] = "";
    char found2[PSEL_QTD_MODEL_NAME_SIZE] = "";
    qpca_read_pyrrin_names(handle, config->basecode, partext, found1, found2, PSEL_QTD_MODEL_NAME_SIZE);
    qtd_endread();
    int result = 0;
    if (found1[0]) {
        std::snprintf(first, PSEL_QTD_MODEL_NAME_SIZE, "%s", found1);
        result |= PSEL_MODEL_NAME_FIRST;
    }
    if (found2[0]) {
        std::snprintf(second, PSEL_QTD_MODEL_NAME_SIZE, "%s", found2);
        result |= PSEL_MODEL_NAME_SECOND;
    }
    return result;
}

int psel_air_device_model_names(const qpcexetype* device, const qpcexetype* sub, char* first, char* second)
{
    first[0] = '\0';
    second[0] = '\0';
    char device1[PSEL_QTD_MODEL_NAME_SIZE] = "";
    char device2[PSEL_QTD_MODEL_NAME_SIZE] = "";
    int result = psel_model_names_of(device, device1, device2);
    if (result < 0)
        return -1;
    char sub1[PSEL_QTD_MODEL_NAME_SIZE] = "";
    char sub2[PSEL_QTD_MODEL_NAME_SIZE] = "";
    // A missing sub-product, a control or system, and one without a product id all give -1, and so
    // the device's name alone.
    const int subresult = sub && sub->product.producttype != QPC_TYPE_CONTROL &&
                                  sub->product.producttype != QPC_TYPE_SYSTEM
                              ? psel_model_names_of(sub, sub1, sub2)
                              : -1;
    if (subresult >= 0) {
        // The bits are merged, so a set bit does not tell whether the device or the sub-product
        // had the name.
        result |= subresult;
        std::snprintf(first, PSEL_ADEVICE_MODEL_NAME_SIZE, "arvela_adevice_%s_%s.qmd", device1, sub1);
        std::snprintf(second, PSEL_ADEVICE_MODEL_NAME_SIZE, "arvela_adevice_%s_%s.qmd", device2, sub2);
    } else {
        std::snprintf(first, PSEL_ADEVICE_MODEL_NAME_SIZE, "arvela_adevice_%s.qmd", device1);
        std::snprintf(second, PSEL_ADEVICE_MODEL_NAME_SIZE, "arvela_adevice_%s.qmd", device2);
    }
    return result;
}
