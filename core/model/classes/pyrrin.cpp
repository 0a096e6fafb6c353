// CPyrrin: the life cycle, reading, and the methods that forward to the flat model interface.
#include "model/classes/pyrrin.h"

#include <cstring>
#include <string>

#include "geometry/classes/gm_model_class.h"
#include "geometry/kernel/gm_point_vector.h"
#include "model/classes/pyrrin_text.h"
#include "model/elements/qm_markers.h"
#include "model/elements/qm_tagtext.h"
#include "model/engine/qm_warning.h"
#include "model/export/qm_dxf_export.h"
#include "model/export/qm_x3d_writer.h"

// Wraps one engine model handle in an owning object and converts between its callers' types and
// those of the flat qm_ functions. A handle comes in through one of the read methods or adopt,
// which release the model held before, and leaves through reset or the destructor. The forwarding
// methods test the handle first and report plain success or failure, where the engine returns
// numeric codes. Several getters put a default into their outputs before asking the engine, so a
// caller without a model still gets defined values. The two text helpers convert between the ANSI
// code page and wide strings.
std::string pyrrin_text::toAnsi(const wchar_t* text, int maxChars)
{
    // A null text, an empty one and a limit below 1 all give an empty string.
    if (!text || !*text || maxChars < 1)
        return std::string();
    // wcsnlen looks at no more than maxChars characters, so a longer text is cut: "abcdef" with a
    // limit of 3 becomes "abc".
    const std::wstring cut(text, wcsnlen(text, static_cast<size_t>(maxChars)));
    // The first call only measures. The length is passed explicitly, so n counts no terminator,
    // and in a multibyte code page n can be larger than maxChars, which limits the wide
    // characters, not the bytes.
    const int n = WideCharToMultiByte(CP_ACP, 0, cut.c_str(), static_cast<int>(cut.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, cut.c_str(), static_cast<int>(cut.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring pyrrin_text::toWide(const char* text, int maxChars)
{
    if (!text || !*text)
        return std::wstring();
    // A length of -1 makes the call convert up to and including the terminator, so "abc" gives n =
    // 4.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // At least one zero character is kept when the measuring fails, so the string then comes out
    // empty.
    std::wstring out(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    // Drops the terminator counted in n, 4 characters becoming 3 for "abc"; otherwise size() would
    // include it and appended text would land behind it.
    out.resize(wcslen(out.c_str()));
    // The limit applies after the conversion and so counts wide characters, not the bytes of text.
    if (out.size() > static_cast<size_t>(maxChars))
        out.resize(static_cast<size_t>(maxChars));
    return out;
}

CPyrrin::CPyrrin() : m_handle(nullptr) {}

// The new object starts without a model and shares nothing with the source; sharing the handle
// would make two destructors release the same model.
CPyrrin::CPyrrin(const CPyrrin&) : m_handle(nullptr)
{
    qm_msg(nullptr, "CPyrrin copy construction is not supported");
}

// The target loses its own model and takes none over, so after an assignment it is empty; this
// also holds for assignment to itself.
CPyrrin& CPyrrin::operator=(const CPyrrin&)
{
    reset();
    qm_msg(nullptr, "CPyrrin assignment is not supported");
    return *this;
}

CPyrrin::~CPyrrin() { reset(); }

void CPyrrin::reset()
{
    qm_release(m_handle);
    // Clearing the handle keeps a later reset, read or the destructor from releasing the same
    // model again.
    m_handle = nullptr;
}

// Takes ownership of the handle: the caller must not release it afterwards, and no other CPyrrin
// may hold it.
void CPyrrin::adopt(qm_handle handle)
{
    // Without this test, adopting the handle already held would release the model and then keep a
    // handle to it.
    if (handle == m_handle)
        return;
    qm_release(m_handle);
    m_handle = handle;
}

bool CPyrrin::readFile(HWND owner, const char* path, short& error)
{
    // The old model goes before the new one is read, so a failed read leaves the object empty, not
    // with its former model.
    reset();
    m_handle = qm_read(owner, path, &error);
    return m_handle != nullptr;
}

bool CPyrrin::readFile(HWND owner, const wchar_t* path, short& error)
{
    reset();
    m_handle = qm_readw(owner, path, &error);
    return m_handle != nullptr;
}

bool CPyrrin::readStream(HWND owner, const CPyrrinStreamBuffer& bytes, short& error)
{
    return readStream(owner, bytes.data(), bytes.length(), error);
}

bool CPyrrin::readStream(HWND owner, const unsigned char* data, long length, short& error)
{
    reset();
    // The old model is already released here, and error is not written on this path, so the return
    // value is what tells the caller of the failure.
    if (!data || length < 1)
        return false;
    m_handle = qm_read_streambuf(owner, data, length, &error);
    return m_handle != nullptr;
}

// Draws the model as it stands: update is not called from here, so a caller who needs it must run
// it first.
bool CPyrrin::createPic(CGmModel& out)
{
    return m_handle && qm_create_pic(m_handle, out) == 0;
}

bool CPyrrin::createPic(CGmModel& out, long firstTexture, long firstBitmap)
{
    return m_handle && qm_create_pic_ex(m_handle, out, firstTexture, firstBitmap) == 0;
}

bool CPyrrin::update() { return m_handle && qm_update(m_handle) == 0; }
bool CPyrrin::setParamDefaults() { return m_handle && qm_set_params_default(m_handle) == 0; }

// The counters return -1 without a model, which keeps that case apart from a model that has none
// of the items.
int CPyrrin::nmbOfParams() const { return m_handle ? qm_get_nparam(m_handle) : -1; }
int CPyrrin::nmbOfPublicVariables() const { return m_handle ? qm_get_npublic_variables(m_handle) : -1; }
int CPyrrin::nmbOfMaterials() const { return m_handle ? qm_material_count(m_handle) : -1; }
int CPyrrin::nmbOfLightSources() const { return m_handle ? qm_lamp_count(m_handle) : -1; }
int CPyrrin::nmbOfPenDefinitions() const { return m_handle ? qm_pen_count(m_handle) : -1; }
int CPyrrin::nmbOf2dBitmaps() const { return m_handle ? qm_2dbmp_count(m_handle) : -1; }

// No buffer size is passed to the engine, so the caller's buffer must have room for whatever name
// it writes.
bool CPyrrin::getName(char* name)
{
    if (name)
        *name = 0;
    return m_handle && name && qm_get_model_name(m_handle, name) == 0;
}

bool CPyrrin::getName(wchar_t* name, int size)
{
    // The terminator is written only when size leaves room for it.
    if (name && size > 0)
        *name = 0;
    return m_handle && name && qm_get_model_namew(m_handle, name, size) == 0;
}

bool CPyrrin::getName(CWsz& name)
{
    // The name passes through a local buffer of 200 characters, the size given to the engine; name
    // stays in its reset state when the call fails.
    wchar_t buffer[200] = {};
    name.reset();
    if (!m_handle || qm_get_model_namew(m_handle, buffer, 200) != 0)
        return false;
    name.cpy(buffer);
    return true;
}

bool CPyrrin::getDescription(char* description)
{
    if (description)
        *description = 0;
    return m_handle && description && qm_get_model_desc(m_handle, description) == 0;
}

bool CPyrrin::getDescription(wchar_t* description, int size)
{
    if (description && size > 0)
        *description = 0;
    return m_handle && description && qm_get_model_descw(m_handle, description, size) == 0;
}

bool CPyrrin::getDescription(CWsz& description)
{
    wchar_t buffer[200] = {};
    description.reset();
    if (!m_handle || qm_get_model_descw(m_handle, buffer, 200) != 0)
        return false;
    description.cpy(buffer);
    return true;
}

bool CPyrrin::getDefaultViewPoint(CGmPoint& point) const
{
    // The default direction is set first and the engine writes to locals, so a failed call returns
    // exactly (0, 0, 1) and no partly written point.
    point.set(0, 0, 1);
    double x = 0, y = 0, z = 0;
    if (!m_handle || qm_get_default_viewpoint(m_handle, &x, &y, &z) != 0)
        return false;
    point.set(x, y, z);
    return true;
}

bool CPyrrin::setDefaultViewPoint(const CGmPoint& point)
{
    return m_handle && qm_set_default_viewpoint(m_handle, point.x, point.y, point.z) == 0;
}

namespace pyrrin_detail {
// A dimension size of the model: 1.0 and false when there is no model or the value is not above 0.
bool positiveOrOne(qm_handle h, float (*read)(qm_handle), double& value)
{
    value = 1.0;
    if (!h)
        return false;
    const float v = read(h);
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes:
    // 2.5 gives 2.5 and true, while 0 or -3 leaves 1.0 and gives false.
    if (!(v > 0.0f))
        return false;
    value = v;
    return true;
}
} // namespace pyrrin_detail

// The four size getters differ only in the engine function they hand to positiveOrOne, so its
// fallback of 1.0 holds for all of them.
bool CPyrrin::getDimtextHeight(double& value) const
{
    return pyrrin_detail::positiveOrOne(m_handle, qm_get_dimtxt_height, value);
}

bool CPyrrin::getDimtextNominalHeight(double& value) const
{
    return pyrrin_detail::positiveOrOne(m_handle, qm_get_dimtxt_nominal_height, value);
}

bool CPyrrin::getDimtextArrowLength(double& value) const
{
    return pyrrin_detail::positiveOrOne(m_handle, qm_get_dimarrow_length, value);
}

bool CPyrrin::getDimtextArrowNominalLength(double& value) const
{
    return pyrrin_detail::positiveOrOne(m_handle, qm_get_dimarrow_nominal_length, value);
}

bool CPyrrin::setDimtextNominalHeight(double value)
{
    // The engine takes a float, so the value is rounded to single precision: 0.1 arrives as about
    // 0.1000000015.
    return m_handle && qm_set_dimtxt_nominal_height(m_handle, static_cast<float>(value)) == 0;
}

bool CPyrrin::setDimtextArrowNominalLength(double value)
{
    return m_handle && qm_set_dimarrow_nominal_length(m_handle, static_cast<float>(value)) == 0;
}

bool CPyrrin::setDimtextMode(short mode)
{
    // The cast keeps the bits of the short, so a negative mode reaches the engine as a large
    // number, -1 as 65535.
    return m_handle && qm_set_dimtext_mode(m_handle, static_cast<uint16_t>(mode)) == 0;
}

bool CPyrrin::setDimtextPen(short pen)
{
    return m_handle && qm_set_dimtext_sidepen(m_handle, static_cast<uint16_t>(pen)) == 0;
}

bool CPyrrin::setDimtextColor(unsigned char red, unsigned char green, unsigned char blue)
{
    return m_handle && qm_set_dimtext_color(m_handle, red, green, blue) == 0;
}

bool CPyrrin::setConnectionPointPen(short pen)
{
    return m_handle && qm_set_connectionpoint_pen(m_handle, static_cast<uint16_t>(pen)) == 0;
}

bool CPyrrin::getHiddenlineMode(int& mode)
{
    // Mode 2 is what the caller gets whenever the method returns false.
    mode = 2;
    if (!m_handle)
        return false;
    const int16_t got = qm_get_hiddenline_mode(m_handle);
    // Here the engine returns the mode itself and signals failure by a negative number, so 0 is a
    // valid mode.
    if (got < 0)
        return false;
    mode = got;
    return true;
}

bool CPyrrin::getDetailMode(short& mode, short& submodeA, short& submodeB)
{
    uint16_t a = 0, b = 0, c = 0;
    const bool done = m_handle && qm_get_detail_mode(m_handle, &a, &b, &c) == 0;
    // The outputs are written on failure too; without a model all three are 0.
    mode = static_cast<short>(a);
    submodeA = static_cast<short>(b);
    submodeB = static_cast<short>(c);
    return done;
}

bool CPyrrin::setDetailMode(short mode, short submodeA, short submodeB)
{
    // Success is any result from 0 up, unlike the setters that accept only 0; testing for == 0
    // would report positive results as failures.
    return m_handle && qm_set_detail_mode(m_handle, static_cast<uint16_t>(mode), static_cast<uint16_t>(submodeA),
                                          static_cast<uint16_t>(submodeB)) >= 0;
}

unsigned short CPyrrin::getSuppportedDetailModes()
{
    return m_handle ? qm_get_suppported_detail_modes(m_handle) : 0;
}

unsigned short CPyrrin::viewModes()
{
    uint16_t mask = 0;
    // Failure gives 0, which the caller cannot tell from an empty mask.
    if (!m_handle || qm_get_viewmodes(m_handle, &mask) != 0)
        return 0;
    return mask;
}

bool CPyrrin::getPlanLimits(double& x1, double& y1, double& x2, double& y2)
{
    // Without a model the limits are a square of side 2000 around the origin.
    x1 = y1 = -1000;
    x2 = y2 = 1000;
    return m_handle && qm_get_plan_limits(m_handle, &x1, &y1, &x2, &y2) == 0;
}

bool CPyrrin::setSolidResolution(short resolution)
{
    return m_handle && qm_set_solid_resolution(m_handle, static_cast<uint16_t>(resolution)) == 0;
}

bool CPyrrin::setParameterMaxPrintoutDecimalCount(short count)
{
    return m_handle && qm_set_parameter_max_printout_decimal_count(m_handle, count) == 0;
}

bool CPyrrin::setRenderedDimtextMaxDecimalCount(short count)
{
    return m_handle && qm_set_rendered_dimtxt_max_decimal_count(m_handle, static_cast<uint16_t>(count)) == 0;
}

bool CPyrrin::getGlobalAmbientLight(float& red, float& green, float& blue) const
{
    // The zeroed array makes the colour black when there is no model.
    float rgb[3] = {};
    const bool done = m_handle && qm_get_global_ambient_light(m_handle, rgb) == 0;
    red = rgb[0];
    green = rgb[1];
    blue = rgb[2];
    return done;
}

bool CPyrrin::getLightSourceAt(int i, CQmdLamp& lamp) const
{
    lamp.reset();
    qm_lamp_out out;
    if (!m_handle || qm_lamp_at(m_handle, i, &out) != 0)
        return false;
    // The copy below is bytewise, so both records need the same layout. This check stops the build
    // when their sizes differ, but fields swapped within the same size would pass it, so change
    // both types together.
    static_assert(sizeof out == sizeof lamp, "the lamp record is the engine's");
    memcpy(static_cast<void*>(&lamp), &out, sizeof out);
    return true;
}

bool CPyrrin::getPenDefinitionAt(int pen, CQmdPen& out) const
{
    out.reset();
    qm_pen_out p;
    if (!m_handle || qm_pen_at(m_handle, pen, &p) != 0)
        return false;
    // Copies 39 characters whatever the length of the name, so both arrays must hold at least that
    // many; the other fields are assigned singly and do not depend on the layout.
    memcpy(out.name, p.name, 39 * sizeof(wchar_t));
    out.width = p.width;
    out.lineStyle = p.style;
    out.red = p.red;
    out.green = p.green;
    out.blue = p.blue;
    return true;
}

bool CPyrrin::setMaterialColor(short id, unsigned char red, unsigned char green, unsigned char blue)
{
    return m_handle && qm_material_set_color(m_handle, static_cast<uint16_t>(id), red, green, blue) == 0;
}

bool CPyrrin::setMaterialShininess(short id, short value)
{
    return m_handle && qm_material_set_shininess(m_handle, static_cast<uint16_t>(id), static_cast<uint16_t>(value)) == 0;
}

bool CPyrrin::setMaterialTransparency(short id, short value)
{
    return m_handle &&
           qm_material_set_transparency(m_handle, static_cast<uint16_t>(id), static_cast<uint16_t>(value)) == 0;
}

bool CPyrrin::setMaterialMode(short mode)
{
    return m_handle && qm_set_material_mode(m_handle, static_cast<uint16_t>(mode)) == 0;
}

bool CPyrrin::get2dBitmapAt(int i, CQmd2dBitmap& out) const
{
    // Reset before the lookup, so a failed call does not hand back the bitmap of an earlier one.
    out.reset();
    qm_2dbmp_out b;
    if (!m_handle || qm_2dbmp_at(m_handle, i, &b) != 0)
        return false;
    out.bitmapNumber = static_cast<long>(b.number);
    out.data = b.image;
    out.length = b.length;
    return true;
}

// Adds to tags without emptying it, so a second call on the same array appends the names again.
bool CPyrrin::getTextTags(CQmdTagArray& tags)
{
    if (!m_handle)
        return false;
    qm_tagarray got;
    qm_tagarray_init(&got);
    bool done = qm_tagarray_get(m_handle, &got) == 0;
    // The loop ends at the first tag that cannot be appended; those appended before it stay in
    // tags, and the result is false.
    for (int i = 0; done && i < got.count; ++i) {
        // A name takes up to 6 bytes and may fill them all; the seventh byte stays 0 and ends the
        // string.
        char name[7] = {};
        memcpy(name, got.names[i], 6);
        done = tags.appendTag(name);
    }
    // Reached on failure as well, so the engine's array is released on both outcomes.
    qm_tagarray_release(&got);
    return done;
}

bool CPyrrin::updateText(const char* tag, const wchar_t* text)
{
    return m_handle && qm_tagtext_update(m_handle, tag, text) == 0;
}

bool CPyrrin::exportDxf(HWND owner, const char* path, const char* layerName, short resolution, short flags)
{
    if (!m_handle || !path || !*path)
        return false;
    // The path is cut to 300 wide characters. The temporary string lives until the whole return
    // expression is done, so the pointer stays valid throughout the export.
    return exportDxf(owner, pyrrin_text::toWide(path, 300).c_str(), layerName, resolution, flags);
}

bool CPyrrin::exportDxf(HWND owner, const wchar_t* path, const char* layerName, short resolution, short flags)
{
    if (!m_handle || !path || !*path)
        return false;
    return qm_export_dxfw(owner, m_handle, path, layerName, static_cast<uint16_t>(resolution),
                          static_cast<uint16_t>(flags)) == 0;
}

bool CPyrrin::exportDxfPic(HWND owner, const CGmModel& picture, const wchar_t* path, CByteStream* stream,
                           const wchar_t* layerName, short resolution, short flags)
{
    if (!m_handle)
        return false;
    // Held in a named variable because the engine gets a pointer into it; a null layerName arrives
    // there as an empty string, and a longer name is cut to 199 characters.
    const std::string layer = pyrrin_text::toAnsi(layerName, 199);
    return qm_dxf_write_model(owner, path, stream, layer.c_str(), m_handle, picture,
                              static_cast<uint16_t>(resolution), static_cast<uint16_t>(flags)) == 0;
}

bool CPyrrin::writeX3d(CByteStream& out, const CGmModel& picture, bool html, int width, int height)
{
    // Writes the picture the caller supplies, whereas the overloads below pass the engine no
    // picture, only the model.
    return m_handle && qm_x3d_write_stream(m_handle, picture, &out, html ? 1 : 0, width, height) == 0;
}

bool CPyrrin::writeX3d(CByteStream& out, bool html, int width, int height)
{
    return m_handle && qm_x3d_write_model(m_handle, &out, html ? 1 : 0, width, height) == 0;
}

bool CPyrrin::writeX3d(const wchar_t* folder, const wchar_t* name, bool html, int width, int height)
{
    return m_handle && qm_x3d_write_file(m_handle, folder, name, html ? 1 : 0, width, height) == 0;
}
