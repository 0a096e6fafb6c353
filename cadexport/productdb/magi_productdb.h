// CMagiProductDb: the temporary product database of the product insertion
// and the Revit export. The selected product, as one to three parts (the
// product or a hood's exhaust part, a hood's supply part, a hood's capture
// part), is written as family and product records into a QPD file that
// MagiCAD, or the Revit add-in, then reads.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

#include "database/velda.h"
#include "dialogs/magi_dialogs.h"
#include "database/velda_records.h"
#include "model/magi_model.h"
#include "ombr_methoddata.h"
#include "records/qpca_flowdata.h"
#include "searchcode/qpca_searchcode.h"
#include "water/magi_water.h"

enum {
    MAGI_PARTS = 3,
    MAGI_PART_PAIRS_MAX = QA_PROPAR_SLOTS,
    MAGI_PRODUCT_KEY_MAX = 30,
    MAGI_QPD_PATH_SIZE = 600,
    MAGI_PART_PARAMS_SIZE = 600,
    MAGI_CLASS_SIZE = 4,
    MAGI_CODE_SIZE = 31,
    MAGI_KEY_SUFFIX_MAX = 20,
    MAGI_PRODUCTDB_INSTALLATION_SIZE = 101,
    MAGI_PRODUCTDB_SHAPE_MAX = 22,
};

enum {
    MAGI_EXPORT_INSERTION = 0,
    MAGI_EXPORT_REVIT = 1,
};

// Device types of the insertion dialogs.
enum {
    MAGI_DEVICE_AIR = 0,
    MAGI_DEVICE_COOLING = 1,
    MAGI_DEVICE_HEATING = 2,
    MAGI_DEVICE_BEAM = 3,
    MAGI_DEVICE_OTHER = 4,
};

// No adjustment value.
constexpr float MAGI_NO_ADJUSTMENT = -999.0f;

// A search code of the product or its plenum as TavQtd builds it from the
// code family's formats: the id and name codes with the parameters each
// took; a count of -1 when the family has no such format.
struct magi_search_code {
    char id[MAGI_PRODUCT_KEY_MAX + 1];
    char name[100];
    qpca_searchcodeparamtype idparams[QPCA_SC_MAX_PAIRS];
    int16_t nidparams;
    qpca_searchcodeparamtype nameparams[QPCA_SC_MAX_PAIRS];
    int16_t nnameparams;
};

// What one part is known by in MagiCAD: its pairs and the texts its keys and
// description are built from.
struct magi_part_id {
    qa_propar pairs[MAGI_PART_PAIRS_MAX];
    int16_t npairs;
    qa_propar selected[MAGI_PART_PAIRS_MAX];
    int16_t nselected;
    char cls[MAGI_CLASS_SIZE + 1];
    char code[MAGI_CODE_SIZE];
    char plenumcode[MAGI_CODE_SIZE];
    char name[100];                         // the flow data's technical name, else the search name or code
    magi_search_code product;
    magi_search_code plenum;
    char suffix[MAGI_KEY_SUFFIX_MAX + 1];   // appended to the key and the description
};

// The custom nozzle of a beam as its design row holds it.
struct magi_nozzle {
    bool present;
    char name[6];
    char type[10];
    int16_t count;
    float size;   // mm
};

// Settings of the product that every part shares.
struct magi_part_settings {
    float adjust[2];          // single-damper, two-damper products
    float zuntpelmo;
    int16_t shape[MAGI_PRODUCTDB_SHAPE_MAX];
    int16_t nshape;
    int16_t familymode;       // 2: a family record per part; 0: none
    int16_t supplykind;
    int16_t devicetype;
    int16_t rfamode;
    int16_t multiconnection;
    int16_t cflag;            // the "$C" flag
    int16_t designcase;       // 0 Min, 1 Normal, 2 Boost
    double cl1, cl2;          // collar lengths
};

class CMagiProductDb {
public:
    explicit CMagiProductDb(int16_t exportkind);
    ~CMagiProductDb();
    CMagiProductDb(const CMagiProductDb&) = delete;
    CMagiProductDb& operator=(const CMagiProductDb&) = delete;

    // Creates "tav_magidrop<suffix>.qpd" in the Windows temporary folder,
    // replacing an old one; deleted when the object goes if asked.
    bool open_file(HWND owner, const char* suffix, bool deleteatend);
    bool file_path(char* out, int32_t size) const;
    qb_file_handle file() const { return file_; }

    // The product's property pairs and accessory list as the method call
    // block holds them; a count beyond the array is clamped.
    void set_properties(const qa_propar* pairs, int32_t count, const char* accessories);
    // The plenum's property pairs (count clamped to the slots).
    void set_plenum_properties(const qa_propar* pairs, int32_t count);

    // Codes, classes, models, flow data, installation codes and model
    // parameters of the product; false after its message when the product
    // cannot be prepared.
    bool setup(HWND owner, const char* mainclass, const char* supplyclass, const char* captureclass, const char* code,
               const char* plenumcode, const char* modelname, float adjust1, float adjust2, int16_t cflag,
               int16_t supplykind, int16_t rfamode);
    // The family (in family mode 2) and product records of every part.
    bool create_products(HWND owner);
    // The hood's parts: the exhaust part with its airflows shared by its
    // collars, the supply part, and a capture part made up from the capture
    // airflow.
    bool create_hood_products(HWND owner, const char* mainclass, const char* supplyclass, const char* captureclass,
                              const char* code, float captureairflow);

    void set_device_type(int16_t type) { settings_.devicetype = type; }
    void set_design_case(int16_t designcase) { settings_.designcase = designcase; }
    void set_zunt_pelmo_value(float value) { settings_.zuntpelmo = value; }
    // The beam's custom nozzle (a flag, its name and type, count and size in
    // mm); a beam of class "NEJ" with one carries it in its key and description.
    void set_nozzle(int16_t present, const char* name, const char* type, int16_t count, float size);
    // The supply kind of a product set up without its flow data (setup sets it too).
    void set_supply_kind(int16_t kind) { settings_.supplykind = kind; }
    // The adjustment device of a beam's design row: its airflow difference,
    // pressure and length go to the flow data as "|$Q", "|$P" and "|$L" when
    // all three are there (above 0.05, 0.05 and 0.5).
    void set_adjustment_device(float airflow, float pressure, float length);
    // The capture part of a hood: its length (mm; 0 keeps the code's) and
    // the number of capture units.
    void set_capture(float length, int16_t count)
    {
        capturelength_ = length;
        capturecount_ = count;
    }
    // ";PCT=C", ";PCT=H" or ";PCT=0" by device type, for a beam.
    void append_coil_type();
    // What the dialog offers: installations, collar range, product kind, the
    // hood's parts (hoodflags bits 1 exhaust, 2 supply, 4 capture; hood: its
    // airflows are fixed), air and water connections and airflow ranges.
    void dialog_flags(magidrop_flags* flags, int32_t hoodflags, bool hood) const;
    // Panel mode of the insertion (a radiant panel inserted as a beam).
    void set_panel_mode(bool panel) { panel_ = panel; }
    // The water sides of a beam or panel; setup takes them from the coil data.
    void set_coil_sides(bool cooling, bool heating)
    {
        coolingside_ = cooling;
        heatingside_ = heating;
    }

    // The MagiCAD class of a technical-data class and the name of its type
    // in project queries; false when the part cannot go to MagiCAD.
    bool class_names(const char* cls, char* magiclass, char* type_name) const;
    // The object ID of the family records: the product id with its catalogue
    // parameters (and the plenum's), fitted to 30 characters as part keys are.
    void family_key(char* out, int32_t size);
    // The object ID of the part's product record (part 1 to 3), at most 30
    // characters; a longer built key is shown with the one used, unless the
    // module showed that very message last.
    void part_key(HWND owner, int part, char* out, int32_t size);
    std::string part_description(int part) const;

    float min_total_pressure(float airflow) const;
    // Warning 24126 when several connections meet a pressure exponent other than 2.
    bool connection_warning(char* out, int32_t size) const;

    const char* params(int part) const { return params_[part - 1]; }
    // The parameter text the part's flow data was looked up with.
    const char* flow_params(int part) const { return flowparams_[part - 1]; }
    const qpca_flowdatatype& flowdata(int part) const { return flow_[part - 1]; }
    const magi_part_settings& settings() const { return settings_; }
    const char* installation() const { return installation_; }
    // The coil data of a beam or panel (kind MAGI_COIL_NOT_READ for others).
    const magi_water_coil& coil() const { return coil_; }

private:
    bool part_flowdata(int part);
    bool damper_shape(HWND owner);
    void correct_damper_duct();
    std::string pairs_text() const;
    std::string plenum_pairs_text() const;
    std::string plenum_key(int part, bool description) const;
    void part_identity(int part);
    void special_pairs(int part);
    void select_pair(magi_part_id& id, const char* key, const char* value);
    const qa_propar* property(const char* key) const;
    std::string hood_key(int part, bool fieldchanges) const;
    int property_index(const char* key) const;
    std::string built_key(int part, bool description) const;
    bool part_records(HWND owner, int part);
    bool water_point(int side, magi_water_item* item, magi_water_point* point, double* exponent) const;
    void water_attributes(qb_record** record);
    void family_attributes(qb_record** record, int part, const char* partkey);
    bool needs_adjustment_item() const;
    float adjustment() const;
    const char* part_class(int part) const;
    bool is_hood_class(int part) const;
    bool is_zunt_pelmo() const;

    int16_t exportkind_;
    ddq_handle dictionary_ = -1;
    qb_file_handle file_ = -1;
    char path_[MAGI_QPD_PATH_SIZE + 1] = {};
    bool created_ = false;
    bool deleteatend_ = false;
    char code_[MAGI_CODE_SIZE] = {};
    char plenumcode_[MAGI_CODE_SIZE] = {};
    char classes_[MAGI_PARTS][MAGI_CLASS_SIZE + 1] = {};
    char installation_[MAGI_PRODUCTDB_INSTALLATION_SIZE] = {};
    char params_[MAGI_PARTS][MAGI_PART_PARAMS_SIZE + 1] = {};
    char flowparams_[MAGI_PARTS][MAGI_PART_PARAMS_SIZE + 1] = {};
    bool passive_ = false;
    bool panel_ = false;
    bool coolingside_ = false;
    bool heatingside_ = false;
    bool twodampers_ = false;
    magi_part_settings settings_{};
    magi_water_coil coil_{};
    magi_nozzle nozzle_{};
    std::string adjustmentdevice_;
    float capturelength_ = 0;
    int16_t capturecount_ = 0;
    CMagiModel models_[MAGI_PARTS];
    qpca_flowdatatype flow_[MAGI_PARTS]{};
    magi_part_id ids_[MAGI_PARTS]{};
    qa_propar properties_[MAGI_PART_PAIRS_MAX]{};
    int16_t nproperties_ = 0;
    qa_propar plenumproperties_[MAGI_PART_PAIRS_MAX]{};
    int16_t nplenumproperties_ = 0;
    std::string accessories_;
};

// The MagiCAD key of a built key: as it is up to 30 characters; longer,
// without "(" and ")", then without product-code separators, and when it
// still does not fit, its first 25 characters with "~" and four hexadecimal
// digits of a hash of the whole built key, so that products whose keys
// agree in their first characters stay apart.
std::string magi_fit_key(const std::string& built);
// Forgets the last long-key message shown, so that the next one shows even
// when it is the same (a fresh start of the module, as for each test).
void magi_forget_key_message();

// Damper shape of the insertion (QEW, QEJ, ZUV), in place: at least two
// values; types 141 and 151 take the second and third "-"-separated fields
// of the code as the third and fourth value (count 4), 180 the same with a
// count of 5; 140, 150, 181, 182 and 183 stay as read. False, shape
// untouched, for any other type or a field missing or not a number.
bool magi_insertion_damper_shape(const char* code, int16_t* shape, int16_t* count);

// The code with its field n (0 the product id; fields are delimited by
// product-code separators) replaced by the text, or removed with the
// separator before it when the text is null; unchanged without that field.
std::string magi_code_field(const std::string& code, int n, const char* text);

// The in-memory dictionary of the temporary product database ("*.*", page
// size 2048, class IDs of 3 and object IDs of 30 characters, and the item
// sizes of its compound attributes); the caller releases it.
ddq_handle magi_productdb_dictionary();

// One collar of `collars` of a hood's part: the airflow range, the
// reference airflow, the damper rows' and the points' airflows divided, the
// data prepared for MagiCAD again.
void magi_share_collar_airflow(qpca_flowdatatype* fd, int collars);
// The made-up flow data of a hood's capture part: the capture airflow at
// 140 Pa (codes "QIN" and "QAW") or 60 Pa, a 160 mm duct of curve type 10
// from 10 to 200 Pa, and the airflow range of the square law rounded to one
// significant digit outwards.
void magi_capture_flowdata(const char* code, float airflow, qpca_flowdatatype* fd);
