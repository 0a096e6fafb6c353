/*
 * Puts a designed product into the drawing of a running MagiCAD. magidrop_from_block reads the
 * block and gives it to an Insertion, whose run() refreshes the remembered dialog data, checks the
 * link, opens the temporary database and branches to hood() or product(). product() fills the
 * database, lets the user confirm the data, creates the products, has MagiCAD take them and
 * finally sends a command text. The steps share the link, the database, the mode and the data
 * pointer, so run() has to set the last two before either branch starts.
 */
#include "insert/magidrop_export.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "beams/qpbe_code.h"
#include "gwarray.h"
#include "insert/magidrop_hood.h"
#include "insert/magidrop_prepare.h"
#include "insert/magidrop_values.h"
#include "link/magi_link.h"
#include "link/magi_messages.h"
#include "productdb/magi_productdb.h"

namespace magidrop_export_detail {

// The last two digits are 00 so that a version from anywhere in the month reaches the limit:
// 20131105 is at least 20131100.
constexpr int32_t kOldestVersion = 20080400;
constexpr int32_t kVersion2012 = 20121100;
constexpr int32_t kVersion2013 = 20131100;

// A gw array of system items that releases itself.
class SystemList {
public:
    SystemList() { gwarray_init(&list_, sizeof(magi_systemitem)); }
    ~SystemList() { gwarray_release(&list_); }
    // A copy would hold the same array, and both destructors would release it.
    SystemList(const SystemList&) = delete;
    SystemList& operator=(const SystemList&) = delete;
    gwarray* get() { return &list_; }

private:
    gwarray list_;
};

struct Command {
    const char* magiclass;
    const char* word;
    char form;  // 's' seven answers, 't' three, 'f' four
};

// Searched by MagiCAD class. The form selects which answers follow the word in
// magidrop_insert_command, so a new row must use a form whose answers suit its command.
const Command kCommands[] = {
    {"MEZ", "MAGIDSUX", 's'},        {"QUN", "EXTRACTX", 's'},    {"WEZ", "OUTDOORX", 's'},
    {"ZOJ", "EXHAUSTX", 's'},        {"QEW", "FLOWDAMPERX", 't'}, {"QEJ", "FIREDAMPERX", 't'},
    {"JIN", "OTHERCOMPONENTX", 't'}, {"QOZ", "-OPD", 'f'},
};

// One call yields at most 1199 characters and cuts the rest. Longer commands are built by
// appending several results.
std::string format(const char* pattern, ...)
{
    char text[1200];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// The result indexes the airflow, cooling and heating arrays, so a value outside Min to Boost is
// replaced by Normal.
int16_t designCase(const magidrop_data& data)
{
    return data.designcase >= MAGIDROP_CASE_MIN && data.designcase <= MAGIDROP_CASE_BOOST
               ? data.designcase
               : static_cast<int16_t>(MAGIDROP_CASE_NORMAL);
}

std::wstring wide(const char* text)
{
    // The conversion may fill one element less than the buffer has, so the last one stays zero and
    // ends the text.
    wchar_t out[MAGIDROP_MESSAGE_MAX + 1] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, out, MAGIDROP_MESSAGE_MAX);
    return out;
}

// One product insertion: the block read, the link and the temporary
// product database held for the call.
class Insertion {
public:
    // The source is held by reference and the block by pointer, so both must outlive the object.
    Insertion(const magidrop_source& source, const ombr_methoddatatype* block, int rfamode)
        : source_(source), block_(block), rfamode_(rfamode), link_(source.owner), db_(MAGI_EXPORT_INSERTION)
    {
    }
    int run();

private:
    bool checks();
    int product();
    int hood();
    void message(int32_t number, const char* english) { link_.message(number, english); }

    const magidrop_source& source_;
    const ombr_methoddatatype* block_;
    int rfamode_;
    CMagiLink link_;
    CMagiProductDb db_;
    // Null until run() fetches the remembered data. Changes made through it remain for a later
    // insertion of the same codes.
    magidrop_data* data_ = nullptr;
    // Holds the old mode until checks() has read the version.
    int32_t mode_ = MAGIDROP_MODE_OLD;
    float zuntvalue_ = 0.0f;
};

int Insertion::run()
{
    if (!source_.panel && !magidrop_check_operation_point(source_.owner, source_.validity, source_.cls))
        return -1;
    // The remembered data is refreshed before the link is checked, so the new values stay in it
    // even if a check fails. The design case restarts at Normal on each insertion.
    data_ = magidrop_remembered(source_.code, source_.plenumcode);
    data_->designcase = MAGIDROP_CASE_NORMAL;
    data_->rfamode = rfamode_;
    data_->airflow[MAGIDROP_CASE_NORMAL] = source_.airflow;
    data_->hoodsupply = source_.airflow;
    if (source_.panel)
        magidrop_panel_values(block_, source_, data_);
    else
        magidrop_beam_values(block_, source_, hbn_is_zunt_pelmo_beam(source_.code) != 0, data_, &zuntvalue_);
    if (!checks())
        return -1;
    // The database is opened only after the link checks, so a missing project or a busy AutoCAD
    // ends the call before any file work.
    if (!db_.open_file(source_.owner, "", true))
        return -1;
    return magidrop_hood_flags(source_.cls, source_.params) > 0 ? hood() : product();
}

bool Insertion::checks()
{
    return magidrop_link_checks(link_, source_.panel, &mode_);
}

int Insertion::product()
{
    const HWND owner = source_.owner;
    // The mode decides here, not source_.panel: a panel sent to a MagiCAD older than 2013.11 has
    // the old mode and goes in under its own class.
    const char* cls = mode_ == MAGIDROP_MODE_PANEL ? "NEJ" : source_.cls;
    db_.set_properties(source_.pairs, source_.npairs, source_.accessories);
    db_.set_plenum_properties(source_.plenumpairs, source_.nplenumpairs);
    db_.set_panel_mode(mode_ == MAGIDROP_MODE_PANEL);
    db_.set_zunt_pelmo_value(zuntvalue_);
    magidrop_adjustment nozzle{};
    if (!source_.panel &&
        magidrop_adjustment_device(block_, source_, hbn_is_zunt_pelmo_beam(source_.code) != 0, &nozzle)) {
        db_.set_adjustment_device(nozzle.airflow, nozzle.pressure, nozzle.length);
        db_.set_nozzle(1, nozzle.code, nozzle.name, nozzle.count, nozzle.diameter);
    }
    // The database takes a 16-bit mode, so a larger one is limited to 32767 instead of wrapping.
    // The remembered data keeps the full value.
    if (!db_.setup(owner, cls, "", "", source_.code, source_.plenumcode, source_.modelname, source_.adjust[0],
                   source_.adjust[1], source_.cflag, source_.supplykind,
                   static_cast<int16_t>(std::min(rfamode_, 32767))))
        return -1;
    magidrop_flags flags{};
    db_.dialog_flags(&flags, 0, false);
    // In the old mode a beam is not marked as a cooling beam here, because magidrop_insert_command
    // has no beam command for that mode. The device type then stays as remembered.
    if (std::strcmp(cls, "ZUV") == 0)
        data_->devicetype = MAGIDROP_OTHER_COMPONENT;
    else if (mode_ > MAGIDROP_MODE_OLD && (flags.beam || flags.passive || flags.panel))
        data_->devicetype = MAGIDROP_COOLING_BEAM;
    // Both lists stay empty unless the device is a cooling beam, and they are released on every
    // way out of the function.
    SystemList ducts, water;
    if (data_->devicetype == MAGIDROP_COOLING_BEAM) {
        int32_t extract = 0, supply = 0;
        // The order matters: supply is only meaningful once the ductwork has been read. At least
        // one supply system is required, while water systems are asked for only if the product
        // cools or heats.
        const bool read = link_.ductwork_systems(ducts.get(), &extract, &supply) && supply > 0 &&
                          (!(flags.cooling || flags.heating) || link_.water_systems(water.get()));
        if (!read) {
            message(24136, "MagiCAD systems can't be read.\r\nPlease add required systems to MagiCAD before "
                           "installing product!");
            return -1;
        }
    }
    char warning[MAGIDROP_MESSAGE_MAX + 1] = "";
    db_.connection_warning(warning, sizeof warning);
    if (!magidrop_dialog(owner, &flags, data_, ducts.get(), water.get(), wide(warning).c_str()))
        return -1;
    // Device type and design case are passed on after the dialog, since the user may change them
    // there, and before the products are created from them.
    db_.set_device_type(data_->devicetype);
    db_.set_design_case(data_->designcase);
    if (flags.beam || flags.passive)
        db_.append_coil_type();
    if (!db_.create_products(owner))
        return -1;
    char path[MAGI_QPD_PATH_SIZE + 1];
    if (!db_.file_path(path, sizeof path))
        return -1;
    char productkey[MAGI_PRODUCT_KEY_MAX + 1];
    db_.part_key(owner, 1, productkey, sizeof productkey);
    char familykey[200];
    const int16_t type = data_->devicetype;
    const bool family = type == MAGIDROP_AIR_DEVICE || type == MAGIDROP_COOLING_BEAM || type == MAGIDROP_OTHER_COMPONENT;
    // Other device types have no family key of their own here, so the product key is used for
    // both.
    if (family)
        db_.family_key(familykey, sizeof familykey);
    else
        std::snprintf(familykey, sizeof familykey, "%s", productkey);
    char magiclass[MAGI_CLASS_SIZE + 1] = "", typeName[100] = "";
    if (!db_.class_names(cls, magiclass, typeName))
        return -1;
    const magi_product_ref ref = {magiclass, data_->usercode, familykey, productkey};
    int32_t answer = 0;
    if (!magi_send_product_data(link_, path, ref, data_->productvar, data_->nationalcode, data_->deviceid, &answer))
        return answer == MAGI_NOT_ANSWERED ? -1 : 0;  // MagiCAD's refusal was shown
    int32_t sizeindex = 0;
    // Only these two types look up the product's place in its family. The rest pass on 0, and a
    // negative index ends the insertion.
    if (type == MAGIDROP_AIR_DEVICE || type == MAGIDROP_OTHER_COMPONENT) {
        sizeindex = link_.size_index(typeName, familykey, productkey);
        if (sizeindex < 0)
            return -1;
    }
    std::string command;
    // By now the project has the product, so a -1 from here on means only that it was not placed
    // in the drawing.
    switch (magidrop_insert_command(type, magiclass, mode_, *data_, familykey, productkey, sizeindex, &command)) {
    case MAGIDROP_COMMAND_NONE:
        // The product is in the project: the user places it by hand.
        message(24114, "No drawing insert command for current product,\r\n please install product manually.");
        link_.autocad_to_front();
        return 0;
    case MAGIDROP_COMMAND_OLD_BEAM:
        message(26306, "Erroneous beam insertion situation!");
        return -1;
    case MAGIDROP_COMMAND_BUILT:
        break;
    }
    return link_.send_command(command.c_str()) ? 0 : -1;
}

// Only the fields common to both kinds of product are filled here. magidrop_insert_hood does the
// rest over the same link and database, and updates the same remembered data.
int Insertion::hood()
{
    magidrop_hood_product product{};
    product.owner = source_.owner;
    magidrop_put_source(source_, product);
    return magidrop_insert_hood(link_, db_, product, magidrop_hood_flags(source_.cls, source_.params), data_);
}

} // namespace magidrop_export_detail

// The order is fixed: the version can be read only when connected, and the mode is stored as soon
// as the version passes. A false result may therefore come with *mode already changed.
bool magidrop_link_checks(CMagiLink& link, bool panel, int32_t* mode)
{
    using namespace magidrop_export_detail;
    if (!link.connect())
        return false;
    const int32_t version = link.magicad_version();
    if (version < kOldestVersion) {
        link.message(24128, "Your MagiCAD version is not supported,\r\nversion 2008.04 or newer is required!");
        return false;
    }
    *mode = magidrop_mode_for_version(version, panel);
    // Only the success of the call counts; the path itself is not used.
    char project[MAX_PATH + 1];
    if (!link.project_file(project, sizeof project)) {
        link.message(24130, "Please open a MagiCAD project before exporting the product!");
        return false;
    }
    // The insert command is sent as command line input, so a command still running would take its
    // lines as answers.
    if (link.autocad_busy()) {
        link.message(24138,
                     "Please finish current command or clear command line in AutoCAD before exporting the product!");
        return false;
    }
    return true;
}

int32_t magidrop_mode_for_version(int32_t version, bool panel)
{
    using namespace magidrop_export_detail;
    // Version 20121200 gives a beam the 2012 mode but a panel the old one.
    if (panel)
        return version >= kVersion2013 ? MAGIDROP_MODE_PANEL : MAGIDROP_MODE_OLD;
    // Newest first, because a 2013 version would pass the 2012 test as well.
    if (version >= kVersion2013)
        return MAGIDROP_MODE_2013;
    if (version >= kVersion2012)
        return MAGIDROP_MODE_2012;
    return MAGIDROP_MODE_OLD;
}

magidrop_command_result magidrop_insert_command(int16_t devicetype, const char* magiclass, int32_t mode,
                                                const magidrop_data& data, const char* familykey,
                                                const char* productkey, int32_t sizeindex, std::string* out)
{
    using namespace magidrop_export_detail;
    out->clear();
    const int16_t dcase = designCase(data);
    // A cooling beam is settled before the class table is searched, so its magiclass has no
    // influence on the command.
    if (devicetype == MAGIDROP_COOLING_BEAM) {
        if (mode == MAGIDROP_MODE_OLD)
            return MAGIDROP_COMMAND_OLD_BEAM;
        *out = format("%s\n%s\n%s\n%s\n", "-MAGICOOLINGBEAM", familykey, data.usercode, productkey);
        // A system number of 0 or less means none was chosen, and its whole group of answers is
        // left out.
        if (data.supplysystem > 0) {
            *out += format("%d\n%0.1f\n", static_cast<int>(data.supplysystem), data.airflow[dcase]);
            // The two newer modes expect one more answer after the airflow.
            if (mode == MAGIDROP_MODE_2013 || mode == MAGIDROP_MODE_PANEL)
                *out += "n\n";
        }
        if (data.coolingsystem > 0)
            *out += format("%d\n%0.0f\n%0.1f\n", static_cast<int>(data.coolingsystem), data.cooling[dcase],
                           data.coolingdp);
        if (data.heatingsystem > 0)
            *out += format("%d\n%0.0f\n%0.1f\n", static_cast<int>(data.heatingsystem), data.heating[dcase],
                           data.heatingdp);
        return MAGIDROP_COMMAND_BUILT;
    }
    const Command* command = nullptr;
    // A null class is compared as an empty text, which matches no row. The classes in the table
    // differ, so at most one row is found.
    for (const Command& c : kCommands)
        if (std::strcmp(c.magiclass, magiclass ? magiclass : "") == 0)
            command = &c;
    if (!command)
        return MAGIDROP_COMMAND_NONE;
    switch (command->form) {
    case 't':
        *out = format("%s\n%s\n%s\n", command->word, familykey, data.usercode);
        break;
    case 'f': {
        // Heating devices give their heating capacity, others their cooling capacity. Both come
        // from the Normal case, whatever design case was chosen.
        const float capacity = devicetype == MAGIDROP_HEATING_DEVICE ? data.heating[MAGIDROP_CASE_NORMAL]
                                                                     : data.cooling[MAGIDROP_CASE_NORMAL];
        *out = format("%s\n%s\n%s\n%0.0f\n", command->word, familykey, data.usercode, capacity);
        break;
    }
    default:
        *out = format("%s\n%s\n%s\n%d\n%hd\n0\n%0.1f\n%0.1f\n", command->word, familykey, data.usercode,
                      static_cast<int>(sizeindex), data.installation, data.airflow[MAGIDROP_CASE_NORMAL],
                      data.collarlength);
        break;
    }
    return MAGIDROP_COMMAND_BUILT;
}

int magidrop_from_block(const ombr_methoddatatype* block, int rfamode)
{
    if (rfamode < 0)
        return -1;
    magidrop_source source;
    if (!magidrop_read_block(block, &source))
        return -1;
    // Declared after source, so it is destroyed first and its reference stays valid throughout.
    magidrop_export_detail::Insertion insertion(source, block, rfamode);
    return insertion.run();
}
