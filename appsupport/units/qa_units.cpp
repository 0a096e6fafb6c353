/*
 * Converts values between SI and the display units of one unit system, whose number is kept in
 * qa_env() and shared by the whole process. unit_startup finds a system name and hands it to
 * unit_set_system, which stores the number. Labels, decimals and conversions read that number
 * afresh on each call, so a change applies from the next call on. Properties are numbered from 10,
 * and the tables are indexed by property minus 10, so rows must stay in property order.
 */
#include "qa_units.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "env/qa_appenv.h"
#include "env/qareg.h"
#include "gwmsg.h"

namespace qa_units_detail {

constexpr int kSystems = 5;
// 32 - 10 + 1 = 23 label rows. The decimals table has one row fewer, because property 32 has only
// a label.
constexpr int kProperties = UNIT_PROPERTY_LAST - UNIT_PROPERTY_FIRST + 1;

// Labels by property and system (SI, EURO, EUROSPE, NORDIC, US), code page
// 1252: 0xB0 degree sign, 0xB2 and 0xB3 superscript two and three.
constexpr const char* kLabels[kProperties][kSystems] = {
    {"Pa", "Pa", "Pa", "Pa", "''WC"},
    {"kPa", "kPa", "kPa", "kPa", "''WC"},
    {"dm\xB3/s", "m\xB3/h", "m\xB3/h", "l/s", "cfm"},
    {"kg/s", "kg/s", "kg/s", "kg/s", "gpm"},
    {"dm\xB3/(sm)", "m\xB3/(hm)", "m\xB3/(hm)", "l/(sm)", "cfm/ft"},
    {"dm\xB3/(sm@t2@@)", "m\xB3/(hm@t2@@)", "m\xB3/(hm@t2@@)", "l/(sm@t2@@)", "cfm/ft@t2@@"},
    {"m", "m", "m", "m", "ft"},
    {"mm", "mm", "mm", "mm", "mm"},
    {"mm", "mm", "mm", "mm", "''"},
    {"m/s", "m/s", "m/s", "m/s", "fpm"},
    {"\xB0" "C", "\xB0" "C", "\xB0" "C", "\xB0" "C", "\xB0" "F"},
    {"\xB0" "C", "\xB0" "C", "\xB0" "C", "\xB0" "C", "\xB0" "F"},
    {"W", "W", "W", "W", "Btu/h"},
    {"W/m", "W/m", "W/m", "W/m", "Btu/h/ft"},
    {"W/m@t2@@", "W/m@t2@@", "W/m@t2@@", "W/m@t2@@", "Btu/h/ft@t2@@"},
    {"Hz", "Hz", "Hz", "Hz", "Hz"},
    {"dB(A)", "dB(A)", "dB(A)", "dB(A)", "L@bw@@A"},
    {"dB(A) 10m@t2@@sab", "dB(A) 25m@t2@@sab", "dB(A) 10m@t2@@sab", "dB(A) 10m@t2@@sab", "L@bw@@A"},
    {"L@bp@@A", "L@bp@@A", "L@bp@@A", "L@bp@@A", "L@bw@@A"},
    {"dB(A)", "dB(A)", "dB(A)", "dB(A)", "LwA"},
    {"kg", "kg", "kg", "kg", "lb"},
    {"m\xB2", "m\xB2", "m\xB2", "m\xB2", "ft\xB2"},
    {"L@bp@@Are 10m@t2@@sab", "L@bp@@Are 25m@t2@@sab", "L@bp@@Are 10m@t2@@sab", "L@bp@@Are 10m@t2@@sab",
     "L@bw@@A"},
};

// Decimals of properties 10 to 31: SI to NORDIC, then US.
constexpr int kDecimals[kProperties - 1][2] = {
    {0, 2}, {1, 1}, {0, 0}, {3, 2}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 1}, {2, 1}, {1, 1},
    {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1},
};

constexpr float kInchOfWater = 249.08891f;

// Guards the table index: unit_set_system_number stores any value unchecked.
bool known_system(int16_t system)
{
    return system >= QA_UNITS_SI && system <= QA_UNITS_US;
}

// The US display value of a property, or its inverse; false for a property
// that has no conversion.
bool us_convert(int property, float x, bool toSi, float* result)
{
    // Each case holds a conversion and its inverse with the same factor, so both sides must be
    // changed together. For property 12, 100 dm³/s give 100 / 0.472 = 211.9 cfm. Properties 25 and
    // 32 have no case and end in the default.
    switch (property) {
    case 10: *result = toSi ? x * kInchOfWater : x / kInchOfWater; return true;
    case 11: *result = toSi ? x * kInchOfWater / 1000.0f : x / kInchOfWater * 1000.0f; return true;
    case 12: *result = toSi ? x * 0.472f : x / 0.472f; return true;
    case 13: *result = toSi ? x * 0.06309f : x / 0.06309f; return true;
    case 14: *result = toSi ? x / 0.6459f : x * 0.6459f; return true;
    case 15: *result = toSi ? x / 0.1968f : x * 0.1968f; return true;
    case 16: *result = toSi ? x * 0.3048f : x / 0.3048f; return true;
    case 17: case 26: case 27: case 28: case 29: *result = x; return true;
    case 18: *result = toSi ? x * 25.4f : x / 25.4f; return true;
    case 19: *result = toSi ? x / 60.0f * 0.3048f : x / 0.3048f * 60.0f; return true;
    // A temperature, with the offset of 32: 20 °C give 68 °F. Property 21 has the same label but
    // scales only, as for a temperature difference: 5 gives 9.
    case 20: *result = toSi ? (x - 32.0f) / 1.8f : x * 1.8f + 32.0f; return true;
    case 21: *result = toSi ? x / 1.8f : x * 1.8f; return true;
    case 22: *result = toSi ? x * 0.293f : x / 0.293f; return true;
    case 23: *result = static_cast<float>(toSi ? x / 1.041098845 : x * 1.041098845); return true;
    case 24: *result = static_cast<float>(toSi ? x / 0.317 : x * 0.317); return true;
    case 30: *result = toSi ? x / 2.2046f : x * 2.2046f; return true;
    case 31: {
        const double squareFoot = std::pow(0.3048, 2.0);
        *result = static_cast<float>(toSi ? x * squareFoot : x / squareFoot);
        return true;
    }
    default: return false;
    }
}

// EURO and EUROSPE show airflows per hour in cubic metres.
bool euro_convert(int property, float x, bool toSi, float* result)
{
    // Only the three airflow properties change: 100 dm³/s give 100 / 1000 * 3600 = 360 m³/h.
    if (property == 12 || property == 14 || property == 15) {
        *result = toSi ? x / 3600.0f * 1000.0f : x / 1000.0f * 3600.0f;
        return true;
    }
    // The other properties pass unchanged. 25 and 32 are refused, as they are in the US
    // conversion, so unit_trans reports them.
    if (property >= UNIT_PROPERTY_FIRST && property <= 31 && property != 25) {
        *result = x;
        return true;
    }
    return false;
}

} // namespace qa_units_detail

void unit_startup(void)
{
    char name[UNIT_NAME_SIZE] = "";
    // The registry comes first and the ini file is asked only when that read fails. NORDIC applies
    // when the ini file has no entry or no ini file is set.
    if (qareg_get_userprofile_unitsystem(name, UNIT_NAME_SIZE) != 0) {
        const char* ini = qa_env().inifile;
        if (*ini)
            GetPrivateProfileStringA("SETTINGS", "Units", "NORDIC", name, UNIT_NAME_SIZE, ini);
        else
            qa_env_copy_text(name, UNIT_NAME_SIZE, "NORDIC");
    }
    unit_set_system(name);
}

void unit_set_system(const char* name)
{
    char upper[UNIT_NAME_SIZE];
    qa_env_copy_text(upper, UNIT_NAME_SIZE, name);
    for (char* c = upper; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    constexpr const char* names[] = {"SI", "EURO", "EUROSPE", "NORDIC", "US"};
    // The loop does not stop at the first match. "EUROSPE" contains "EURO" and matches systems 1
    // and 2, so the longer name must come later in the list to win.
    for (int16_t system = 0; system < qa_units_detail::kSystems; ++system)
        if (std::strstr(upper, names[system]))
            qa_env().unitsystem = system;
}

int16_t unit_get_system(void)
{
    return qa_env().unitsystem;
}

void unit_set_system_number(int16_t system)
{
    qa_env().unitsystem = system;
}

void unit_get_label(int property, char* out)
{
    const int16_t system = qa_env().unitsystem;
    // The property is checked before the system, so a call with both unknown reports only the
    // property.
    if (property < UNIT_PROPERTY_FIRST || property > UNIT_PROPERTY_LAST) {
        gwmsg_infof(nullptr, "Unknown unit property (%d)", property);
        return;
    }
    if (!qa_units_detail::known_system(system)) {
        gwmsg_infof(nullptr, "Unknown unit system (%hd) for property (%d)", system, property);
        return;
    }
    if (out)
        qa_env_copy_text(out, UNIT_LABEL_SIZE, qa_units_detail::kLabels[property - UNIT_PROPERTY_FIRST][system]);
}

void unit_get_label_wsz(int property, wchar_t* out, int32_t size)
{
    // size counts bytes, while MultiByteToWideChar takes characters: 44 bytes hold 22 two-byte
    // characters, enough for the longest label and its zero.
    const int32_t count = size / static_cast<int32_t>(sizeof(wchar_t));
    if (!out || count <= 0)
        return;
    // Starts empty because unit_get_label leaves it alone for an unknown property or system; the
    // caller then gets an empty text.
    char label[UNIT_LABEL_SIZE] = "";
    unit_get_label(property, label);
    const int converted = MultiByteToWideChar(1252, 0, label, -1, out, count);
    if (converted <= 0)
        out[count - 1] = L'\0';
}

int unit_get_ndes(int property)
{
    const int16_t system = qa_env().unitsystem;
    // The limit is 31 and not UNIT_PROPERTY_LAST, since property 32 has no row in the decimals
    // table.
    if (property < UNIT_PROPERTY_FIRST || property > 31) {
        gwmsg_infof(nullptr, "Unknown property (%d) for current unitsystem", property);
        return 0;
    }
    if (!qa_units_detail::known_system(system)) {
        gwmsg_infof(nullptr, "Unknown property (%d) for unitsystem (%hd)", property, system);
        return 0;
    }
    // Column 1 is for US, column 0 for the four others. Property 18 uses row 8, {0, 1}: whole
    // millimetres, but inches with one decimal.
    return qa_units_detail::kDecimals[property - UNIT_PROPERTY_FIRST][system == QA_UNITS_US ? 1 : 0];
}

float unit_trans(int property, float value, int toSi)
{
    const int16_t system = qa_env().unitsystem;
    float result = value;
    bool known = true;
    switch (system) {
    // SI returns before the property is looked at, so an unknown property goes unreported here.
    case QA_UNITS_SI:
        return value;
    case QA_UNITS_EURO:
    case QA_UNITS_EUROSPE:
        known = qa_units_detail::euro_convert(property, value, toSi != 0, &result);
        break;
    case QA_UNITS_NORDIC:
        // NORDIC values equal the SI values in number, and only the labels differ. The property is
        // still checked, so that an unknown one is reported.
        known = property >= UNIT_PROPERTY_FIRST && property <= 31 && property != 25;
        break;
    case QA_UNITS_US:
        known = qa_units_detail::us_convert(property, value, toSi != 0, &result);
        break;
    default:
        gwmsg_infof(nullptr, "Unknown unit system (%hd)", system);
        return value;
    }
    if (!known) {
        gwmsg_infof(nullptr, "Unknown unit transformation (Sys=%hd, Prop=%d)", system, property);
        return value;
    }
    return result;
}

float unit_active_room_attenuation(void)
{
    // EUROSPE takes the default 4 and not the 8 of EURO. The labels of property 27 split the same
    // way: 25 m² for EURO, 10 m² for EUROSPE.
    switch (qa_env().unitsystem) {
    case QA_UNITS_EURO: return 8.0f;
    case QA_UNITS_US: return 10.0f;
    default: return 4.0f;
    }
}
