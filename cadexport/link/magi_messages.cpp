/*
 * Builds the XML that adds a product or creates a part in MagiCAD, sends it through the link and
 * turns a failure into one message box. The result of each single line goes unchecked, because the
 * overflow mark stays set and is tested once before sending. The two part builders share the
 * placement and the send step, and failures are told by one common routine, which also settles
 * what becomes of FROM_MAGICAD.TXT.
 */
#include "link/magi_messages.h"

#include <cstdio>
#include <string>

#include <windows.h>

#include "base/cadexp_module.h"
#include "link/magi_link.h"
#include "link/magi_xml.h"

namespace magi_messages_detail {

// CreatePart messages carry their declaration as an opened element, so
// that everything after it sits one level deeper.
const char kCreatePartDeclaration[] = "?xml version=\"1.0\" encoding=\"ISO-8859-1\"?";

// `asked` says whether the message went to the link at all, which decides between writing a new
// answer file and deleting the old one. Code -1067 puts text 24134 on a second line of the same
// box, so the user still answers only one.
void refused(CMagiLink& link, int32_t code, bool asked)
{
    std::string text = "Adding product failed, more details on FROM_MAGICAD.TXT";
    char own[512];
    link.message_text(24132, text.c_str(), own, sizeof own);
    text = own;
    if (code == -1067) {
        link.message_text(24134, "Probably the max count of products (user codes) is reached.", own, sizeof own);
        text += "\r\n";
        text += own;
    }
    link.message(0, text.c_str());
    if (asked) {
        link.write_answer();
        return;
    }
    // Nothing reached MagiCAD, so it has no answer to give; an answer file
    // an earlier refusal left would tell another product's reason.
    DeleteFileA((std::string(cadexp_module_folder()) + "\\FROM_MAGICAD.TXT").c_str());
}

// Coordinates go out as whole numbers: 1500.4, -250.6, 0 becomes "1500 -251 0".
std::string point(const double p[3])
{
    char text[100];
    std::snprintf(text, sizeof text, "%0.0f %0.0f %0.0f", p[0], p[1], p[2]);
    return text;
}

void placement(CMagiXml& xml, const double position[3], bool turned)
{
    xml.element("Position", "WCS", point(position).c_str());
    xml.element("Normal", "WCS", "0 0 1");
    xml.element("Direction", "WCS", turned ? "-1 0 0" : "1 0 0");
}

// The lost state is read before the call, because afterwards it could not tell an earlier loss
// from one during this call, which still needs its message. An overflowed text skips create_part
// and is reported as not asked.
char* send_create_part(CMagiLink& link, const CMagiXml& xml)
{
    // A link lost before this call has told its failure already.
    const bool told = link.lost();
    char* handle = xml.overflowed() ? nullptr : link.create_part(xml);
    if (!handle && !told)
        refused(link, 0, !xml.overflowed());
    return handle;
}

} // namespace magi_messages_detail

bool magi_send_product_data(CMagiLink& link, const char* qpdfile, const magi_product_ref& product,
                            const char* variable, const char* nationalcode, const char* deviceid,
                            int32_t* result)
{
    CMagiXml xml;
    xml.declaration("ISO-8859-1");
    xml.open("ManageProductData");
    xml.element("Function", "Name", "Add");
    xml.element("QPD", "Filename", qpdfile);
    xml.element("QPDClass", "ID", product.magiclass);
    xml.element("Usercode", "", product.usercode);
    xml.element("ProductFamilykey", "", product.familykey);
    xml.element("Productkey", "", product.productkey);
    xml.element("PV1", "", variable);
    xml.element("Nationalcode", "", nationalcode);
    xml.element("DeviceID", "FormatID", deviceid);
    xml.close("ManageProductData");
    // Long values end here: the QPD line spends 36 of its 200 characters on indent, tags and line
    // end, which leaves 164 for the escaped file name.
    if (xml.overflowed()) {
        if (result)
            *result = MAGI_NOT_ANSWERED;
        magi_messages_detail::refused(link, 0, false);
        return false;
    }
    const bool told = link.lost();
    const int32_t answer = link.add_product_data(xml);
    if (result)
        *result = answer;
    if (answer == 0)
        return true;
    if (!told)
        magi_messages_detail::refused(link, answer, true);
    return false;
}

char* magi_create_air_part(CMagiLink& link, const magi_product_ref& product, const magi_air_part& part)
{
    CMagiXml xml;
    xml.open(magi_messages_detail::kCreatePartDeclaration);
    xml.open("CreatePart");
    xml.element("QPDClass", "ID", product.magiclass);
    xml.element("Usercode", "", product.usercode);
    xml.element("ProductFamilykey", "", product.familykey);
    xml.element("Productkey", "", product.productkey);
    xml.open("Part");
    xml.element("Type", "Define", part.extract ? "EWAPART_EXTRACT" : "EWAPART_SUPPLY");
    // Without a system the whole element is left out, so no ID of 0 is sent. The type written with
    // it, 1 for extract and 0 for supply, follows MAGI_SYSTEM_EXTRACT and MAGI_SYSTEM_SUPPLY.
    if (part.system > 0) {
        xml.open("System");
        xml.element("ID", "", std::to_string(part.system).c_str());
        xml.element("Type", "ID", part.extract ? "1" : "0");
        xml.close("System");
    }
    magi_messages_detail::placement(xml, part.position, part.turned);
    xml.element_float("qv_set", "ls", part.airflow, 1);
    xml.close("Part");
    xml.close("CreatePart");
    return magi_messages_detail::send_create_part(link, xml);
}

char* magi_create_hood_body(CMagiLink& link, const char* code, int32_t extractsystem, int32_t supplysystem,
                            const double position[3], bool turned, CMagiModel* model, const char* params)
{
    CMagiXml xml;
    xml.open(magi_messages_detail::kCreatePartDeclaration);
    xml.open("CreatePart");
    xml.open("Part");
    xml.element("Type", "Define", "EWAPART_CUSTOM");
    xml.element("Productcode", "", code);
    xml.element("CustomPartType", "", "Hood");
    // One body joins one system: extract 12 with supply 11 gives 12, extract 0 with supply 11
    // gives 11, and when neither is above 0 no System element is written.
    const int32_t system = extractsystem > 0 ? extractsystem : supplysystem;
    if (system > 0) {
        xml.open("System");
        xml.element("ID", "", std::to_string(system).c_str());
        xml.close("System");
    }
    magi_messages_detail::placement(xml, position, turned);
    xml.open("Geometry");
    xml.element("Layer", "Name", "Arvela_Hood");
    xml.close("Geometry");
    xml.close("Part");
    xml.close("CreatePart");
    char* handle = magi_messages_detail::send_create_part(link, xml);
    // The model goes on in a second step because it is attached by the handle, which exists only
    // once the part has been created.
    if (handle)
        link.attach_model(handle, model, params);
    return handle;
}
