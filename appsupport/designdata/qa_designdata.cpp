// The whole design data of a method call block as one text and back, and
// the rows of beam and panel modules.
#include "designdata/qa_designdata.h"

#include <cstring>

namespace qa_designdata_detail {

// Turns a method call block into one text and back, and fills blocks row by row from module texts.
// Writing appends the general records and then the one device record that carries the block's
// product code, and empties the text when something does not fit. Reading takes air data, room and
// layout first and then tries beam, panel, mixing and displacement until one reads. The operating
// point is shared by these steps: air data set it first and device data override it. The block's
// product code must be set beforehand, as it is compared in writing and copied in reading.
bool sameCode(const char* a, const char* b, size_t width)
{
    return std::strncmp(a, b, width) == 0;
}

// The record is taken by reference so that sizeof covers all of it; given a pointer variable, this
// would zero just the pointer.
template <typename Record>
void clear(Record& record)
{
    std::memset(&record, 0, sizeof record);
}

// Chosen over the single-record form for arrays, and clears all N rows at once.
template <typename Record, size_t N>
void clear(Record (&records)[N])
{
    std::memset(records, 0, sizeof records);
}

// Copies the block's product code into a code field of the same width.
void takeProductCode(char* field, const ombr_methoddatatype& block)
{
    std::memcpy(field, block.productcode, sizeof block.productcode);
    // Ends the field even when the product code fills its whole width.
    field[sizeof block.productcode - 1] = 0;
}

// The panel rows a module block takes; the third row of the block stays
// unused.
constexpr int kPanelModuleRows = 2;

// The records a module block starts from.
void clearModuleRecords(ombr_methoddatatype& block)
{
    // Air data, silencer, case data and heatingcase are not reset here and keep what the block
    // held before.
    clear(block.operatingpoint);
    clear(block.room);
    clear(block.layout);
    clear(block.beamrows);
    clear(block.panelrows);
    clear(block.mixing);
    clear(block.displacement);
    clear(block.person);
    clear(block.userlimits);
    block.nmodulerows = 0;
}

// The room and layout of a module's first row: the device count, or 0 when
// either is missing.
float readModuleRoom(ombr_methoddatatype& block, const char* text, bool withLimits)
{
    if (qa_varbuf_read_room(&block.room, text) != 1) {
        // A failed read may have filled some fields, so the room is emptied again.
        clear(block.room);
        // 0 can stand for failure because qa_dd_device_count never returns less than 0.9.
        return 0;
    }
    // A status above 0 is also what makes qa_varbuf_write_designdata write the room.
    block.room.status = 3;
    if (qa_varbuf_read_installation(&block.layout, text) != 1)
        return 0;
    takeProductCode(block.layout.code, block);
    if (withLimits)
        qa_dd_read_userlimits(&block.userlimits, text);
    return qa_dd_device_count(&block.layout);
}

// Copies a code given by the caller into a code field of 31 bytes.
void setCode(char* field, size_t width, const char* code)
{
    // The width counts the terminator, so a field of 31 bytes takes 30 characters. A null code
    // gives an empty field.
    const size_t length = code ? strnlen(code, width - 1) : 0;
    std::memcpy(field, code ? code : "", length);
    field[length] = 0;
}

// The operating point after the air data were read with an airflow.
void takeAirData(ombr_methoddatatype& block)
{
    dsg_airdatatype& air = block.air;
    dsg_operatingpointtype& point = block.operatingpoint;
    takeProductCode(air.code, block);
    // oqv goes before oqm, and the divisor is 1 because these values are not shared out among
    // devices. When oqv is flagged but too small to be accepted, oqm is not tried.
    if (air.oqvflag > 0)
        qa_dd_set_airflow(&point, air.oqv, 1);
    else if (air.oqmflag > 0)
        qa_dd_set_airflow(&point, air.oqm, 1);
    // The caller has cleared the operating point, so a flag above 0 means that an airflow was
    // accepted just now. Without one, damper, pressures and code are left alone.
    if (point.airflowflag <= 0)
        return;
    if (air.oadflag > 0) {
        point.damper = air.oad;
        point.damperflag = air.oadflag;
    }
    takeProductCode(point.code, block);
    if (air.odpflag > 0) {
        point.pressurea = air.odp;
        point.pressureb = air.odp;
        point.pressureflaga = air.odpflag;
        point.pressureflagb = air.odpflag;
    }
}

bool takeBeamRow(ombr_methoddatatype& block, const char* text, float devices)
{
    dsg_devicetype& row = block.beamrows[0];
    // On failure the operating point is still untouched; the caller clears the partly read row
    // before it tries the next kind.
    if (qa_dd_read_beam(&row, text) != 1)
        return false;
    dsg_operatingpointtype& point = block.operatingpoint;
    // Heating is taken first and cooling second, so a row with both ends with the cooling values
    // in the operating point and heatingcase 0. The row itself keeps both codes.
    if (row.heatflag2 > 0) {
        takeProductCode(row.heatcode, block);
        qa_dd_set_airflow(&point, row.bq5, devices);
        point.aqposition = row.ba5;
        point.operatingflag = static_cast<uint16_t>(row.bub);
        point.pressureb = row.bd6;
        point.pressureflagb = 1;
        takeProductCode(point.code, block);
        // Bit 1 of bcw selects case 2: a value of 3 gives 2, a value of 1 gives 1.
        block.heatingcase = (row.bcw & 2) != 0 ? 2 : 1;
    }
    if (row.coolflag2 > 0) {
        takeProductCode(row.coolcode, block);
        qa_dd_set_airflow(&point, row.bq1, devices);
        point.aqposition = row.ba1;
        point.operatingflag = static_cast<uint16_t>(row.bub);
        point.pressureb = row.bd2;
        point.pressureflagb = 1;
        takeProductCode(point.code, block);
        block.heatingcase = 0;
    }
    // The airflow may also stem from the air data read earlier, so the damper can be taken even
    // when the row's own airflow was too small.
    if (point.airflowflag > 0 && row.bapflag > 0) {
        point.damper = row.bap;
        point.damperflag = row.bapflag;
    }
    block.nmodulerows = 1;
    return true;
}

bool takePanelRow(ombr_methoddatatype& block, const char* text, float devices)
{
    dsg_panelrowtype& row = block.panelrows[0];
    if (qa_dd_read_panel(&row, text) != 1)
        return false;
    dsg_operatingpointtype& point = block.operatingpoint;
    // As with beams, cooling comes last and wins when both groups are present. Here heating always
    // gives case 1.
    if (row.heatflag2 > 0) {
        takeProductCode(row.heatcode, block);
        qa_dd_set_airflow(&point, row.pq5, devices);
        point.pressureb = row.pd6;
        point.pressureflagb = 1;
        block.heatingcase = 1;
    }
    if (row.coolflag2 > 0) {
        takeProductCode(row.coolcode, block);
        qa_dd_set_airflow(&point, row.pq1, devices);
        point.pressureb = row.pd2;
        point.pressureflagb = 1;
        block.heatingcase = 0;
    }
    // Position, damper and product code belong to the panel row as a whole, so they are taken once
    // after both groups, and only when there is an airflow to go with them.
    if (point.airflowflag > 0) {
        if (row.papflag > 0)
            point.aqposition = row.pap;
        if (row.pfaflag > 0) {
            point.damper = row.pfa;
            point.damperflag = row.pfaflag;
        }
        takeProductCode(point.code, block);
    }
    block.nmodulerows = 1;
    return true;
}

// Works like the panel row but sets no pressure, so pressures from the air data stay in force. It
// also leaves nmodulerows alone, since mixing data are not a row.
bool takeMixing(ombr_methoddatatype& block, const char* text, float devices)
{
    dsg_mixingdatatype& mixing = block.mixing;
    if (qa_dd_read_mixing(&mixing, text) != 1)
        return false;
    dsg_operatingpointtype& point = block.operatingpoint;
    if (mixing.winterflag > 0) {
        takeProductCode(mixing.heatcode, block);
        qa_dd_set_airflow(&point, mixing.mqw, devices);
        block.heatingcase = 1;
    }
    if (mixing.summerflag > 0) {
        takeProductCode(mixing.coolcode, block);
        qa_dd_set_airflow(&point, mixing.mqs, devices);
        block.heatingcase = 0;
    }
    if (point.airflowflag > 0) {
        if (mixing.mapflag > 0)
            point.aqposition = mixing.map;
        if (mixing.mppflag > 0) {
            point.damper = mixing.mpp;
            point.damperflag = mixing.mppflag;
        }
        takeProductCode(point.code, block);
    }
    return true;
}

// Changes only the airflow and the heating case of the block's shared state; position, damper,
// pressures and code of the operating point stay as the air data left them.
bool takeDisplacement(ombr_methoddatatype& block, const char* text, float devices)
{
    dsg_displacementdatatype& displacement = block.displacement;
    if (qa_dd_read_displacement(&displacement, text) != 1)
        return false;
    dsg_operatingpointtype& point = block.operatingpoint;
    if (displacement.winterflag > 0) {
        takeProductCode(displacement.heatcode, block);
        qa_dd_set_airflow(&point, displacement.dqw, devices);
        block.heatingcase = 1;
    }
    if (displacement.summerflag > 0) {
        takeProductCode(displacement.coolcode, block);
        qa_dd_set_airflow(&point, displacement.dqs, devices);
        block.heatingcase = 0;
    }
    return true;
}

// Writes the first device record of the block that belongs to the product:
// 1 written, 0 none belongs to it, -2 it did not fit.
int writeDeviceRecord(const ombr_methoddatatype& block, char* text, int32_t size)
{
    const size_t width = sizeof block.productcode;
    // One row number serves both the beam and the panel table, each with its own range check.
    // Outside a range that table is skipped and the search goes on.
    const bool rowInRange = block.modulerow >= 0 && block.modulerow < OMBR_BEAM_ROWS;
    if (rowInRange) {
        const dsg_devicetype& row = block.beamrows[block.modulerow];
        const bool cooling = sameCode(row.coolcode, block.productcode, width);
        const bool heating = sameCode(row.heatcode, block.productcode, width);
        // The two flags tell the writer which side belongs to the product; when both codes match,
        // both are passed as true.
        if (cooling || heating)
            return qa_varbuf_write_beam(&row, cooling, heating, text, size) == 0 ? 1 : -2;
    }
    if (block.modulerow >= 0 && block.modulerow < OMBR_PANEL_ROWS) {
        const dsg_panelrowtype& row = block.panelrows[block.modulerow];
        const bool cooling = sameCode(row.coolcode, block.productcode, width);
        const bool heating = sameCode(row.heatcode, block.productcode, width);
        if (cooling || heating)
            return qa_varbuf_write_panel(&row, cooling, heating, text, size) == 0 ? 1 : -2;
    }
    {
        const dsg_mixingdatatype& mixing = block.mixing;
        const bool cooling = sameCode(mixing.coolcode, block.productcode, width);
        const bool heating = sameCode(mixing.heatcode, block.productcode, width);
        if (cooling || heating)
            return qa_dd_write_mixing(&mixing, cooling, heating, text, size) == 0 ? 1 : -2;
    }
    const dsg_displacementdatatype& displacement = block.displacement;
    const bool cooling = sameCode(displacement.coolcode, block.productcode, width);
    const bool heating = sameCode(displacement.heatcode, block.productcode, width);
    if (cooling || heating)
        return qa_dd_write_displacement(&displacement, cooling, heating, text, size) == 0 ? 1 : -2;
    return 0;
}

} // namespace qa_designdata_detail

void qa_dd_set_airflow(dsg_operatingpointtype* point, float value, float divisor)
{
    if (!point)
        return;
    // Spreads the airflow of a row over its devices: 600 for 3 devices gives 200. The divisor must
    // not be 0; the callers here pass 1 or a device count.
    const float airflow = value / divisor;
    // A value at or below the limit leaves the former airflow and flag in place instead of
    // clearing them.
    if (airflow > 0.0001f) {
        point->airflow = airflow;
        point->airflowflag = 2;
    }
}

float qa_dd_device_count(const dsg_layouttype* layout)
{
    // Rows times columns, so 2 by 3 gives 6. A layout with a 0 in either still counts as one
    // device, which keeps the result usable as a divisor.
    const float devices = static_cast<float>(layout->inr) * static_cast<float>(layout->inc);
    return devices < 0.9f ? 1.0f : devices;
}

int qa_varbuf_write_designdata(const ombr_methoddatatype* block, char* text, int32_t size)
{
    using namespace qa_designdata_detail;
    if (!block || !text || size < 1)
        return -1;
    // The writers append behind the existing text, so it must start as an empty string.
    text[0] = 0;
    const size_t width = sizeof block->productcode;
    int result = -1;
    bool lost = false;
    // Remembers a lost item across the calls, so it can be checked once after several writes; the
    // return value is true only for a clean 0.
    const auto wrote = [&lost](int written) {
        lost = lost || written == -2;
        return written == 0;
    };
    // Air data with another product's code are left out. The result stays -1 unless air data or a
    // room provide something.
    if (sameCode(block->air.code, block->productcode, width))
        result = wrote(qa_dd_write_air(&block->air, text, size)) ? 0 : -1;
    if (block->room.status > 0) {
        wrote(qa_varbuf_write_room(&block->room, text, size));
        result = 0;
    }
    wrote(qa_dd_write_silencer(&block->silencer, text, size));
    // Without a layout for this product the text ends here, and air data or room alone are enough
    // for a result of 0.
    if (lost || !sameCode(block->layout.code, block->productcode, width)) {
        if (lost)
            text[0] = 0;
        return lost ? -2 : result;
    }
    wrote(qa_varbuf_write_installation(&block->layout, text, size));
    wrote(qa_dd_write_person(&block->person, text, size));
    wrote(qa_dd_write_casedata(&block->casedata, text, size));
    wrote(qa_dd_write_userlimits(&block->userlimits, text, size));
    // After a loss no device record is tried. The 0 used instead is not taken for a missing
    // record, because lost is tested first.
    const int device = lost ? 0 : writeDeviceRecord(*block, text, size);
    if (lost || device == -2) {
        text[0] = 0;
        return -2;
    }
    // A layout for the product without a matching device record is no usable text, so what was
    // written so far is dropped as well.
    if (device == 0) {
        text[0] = 0;
        return -1;
    }
    return 0;
}

int qa_varbuf_read_designdata(ombr_methoddatatype* block, const char* text)
{
    using namespace qa_designdata_detail;
    if (!block || !text)
        return 0;
    // The flags must start at 0, because later steps take an airflowflag above 0 to mean that this
    // text supplied an airflow.
    clear(block->operatingpoint);
    clear(block->room);
    clear(block->layout);
    clear(block->beamrows);
    clear(block->mixing);
    clear(block->displacement);
    clear(block->person);
    clear(block->userlimits);
    block->heatingcase = 0;
    // Air data and silencer are taken before anything can fail, so they stay in the block even
    // when the function returns 0.
    if (qa_dd_read_air(&block->air, text) == 1)
        takeAirData(*block);
    qa_dd_read_silencer(&block->silencer, text);
    if (qa_varbuf_read_room(&block->room, text) != 1) {
        clear(block->room);
        return 0;
    }
    block->room.status = 3;
    if (qa_varbuf_read_installation(&block->layout, text) != 1)
        return 0;
    const float devices = qa_dd_device_count(&block->layout);
    takeProductCode(block->layout.code, *block);
    qa_dd_read_person(&block->person, text);
    qa_dd_read_casedata(&block->casedata, text);
    qa_dd_read_userlimits(&block->userlimits, text);
    // The first kind of device that reads ends the search, so a text holding several kinds gives
    // only the earliest in this order.
    if (takeBeamRow(*block, text, devices))
        return 1;
    clear(block->beamrows);
    if (takePanelRow(*block, text, devices))
        return 1;
    clear(block->panelrows);
    if (takeMixing(*block, text, devices))
        return 1;
    clear(block->mixing);
    if (takeDisplacement(*block, text, devices))
        return 1;
    clear(block->displacement);
    return 0;
}

int qa_varbuf_beam_module_to_designdata(ombr_methoddatatype* block, uint8_t first, uint8_t withRoom,
                                        const char* code, const char* rowCode, const char* text)
{
    using namespace qa_designdata_detail;
    if (!block)
        return 0;
    // The first call of a series starts an empty block; later calls add their row behind the ones
    // already there.
    if (first)
        clearModuleRecords(*block);
    if (block->nmodulerows < 0 || block->nmodulerows >= OMBR_BEAM_ROWS)
        return 0;
    float devices = 1;
    if (withRoom) {
        devices = text ? readModuleRoom(*block, text, true) : 0;
        if (devices == 0)
            return 0;
    }
    dsg_devicetype& row = block->beamrows[block->nmodulerows];
    // With a code given, the row gets just that code on both sides and the text is not searched
    // for beam data. The text may then be null unless the room is wanted.
    if (code && *code) {
        setCode(row.heatcode, sizeof row.heatcode, code);
        setCode(row.coolcode, sizeof row.coolcode, code);
    } else {
        if (!text || qa_dd_read_beam(&row, text) != 1)
            return 0;
        // Airflow is set only in a call that also reads the room, since only then is the device
        // count known. With both groups present the cooling airflow replaces the heating one.
        if (row.heatflag1 > 0) {
            setCode(row.heatcode, sizeof row.heatcode, rowCode);
            if (withRoom)
                qa_dd_set_airflow(&block->operatingpoint, row.bq5, devices);
        }
        if (row.coolflag1 > 0) {
            setCode(row.coolcode, sizeof row.coolcode, rowCode);
            if (withRoom)
                qa_dd_set_airflow(&block->operatingpoint, row.bq1, devices);
        }
    }
    // Counted only after success, so after a failed call the next one uses the same slot.
    ++block->nmodulerows;
    return 1;
}

int qa_varbuf_panel_module_to_designdata(ombr_methoddatatype* block, uint8_t first, uint8_t withRoom,
                                         const char* rowCode, const char* text)
{
    using namespace qa_designdata_detail;
    if (!block || !text)
        return 0;
    if (first)
        clearModuleRecords(*block);
    // The limit is the two rows a module takes, not the length of the array.
    if (block->nmodulerows < 0 || block->nmodulerows >= kPanelModuleRows)
        return 0;
    float devices = 1;
    if (withRoom) {
        // User limits are not read for panels, so after a first call they remain cleared.
        devices = readModuleRoom(*block, text, false);
        if (devices == 0)
            return 0;
    }
    dsg_panelrowtype& row = block->panelrows[block->nmodulerows];
    if (qa_dd_read_panel(&row, text) != 1)
        return 0;
    if (row.heatflag2 > 0) {
        setCode(row.heatcode, sizeof row.heatcode, rowCode);
        if (withRoom)
            qa_dd_set_airflow(&block->operatingpoint, row.pq5, devices);
    }
    // Cooling comes after heating here too, so its airflow is the one that remains.
    if (row.coolflag2 > 0) {
        setCode(row.coolcode, sizeof row.coolcode, rowCode);
        if (withRoom)
            qa_dd_set_airflow(&block->operatingpoint, row.pq1, devices);
    }
    ++block->nmodulerows;
    return 1;
}
