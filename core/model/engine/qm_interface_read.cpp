// The interface's reading and releasing of models and model-file buffers.
#include <cstdlib>
#include <string>

#include "database/velda_access.h"
#include "database/velda_stream.h"
#include "model/engine/qm_api.h"
#include "model/engine/qm_handle.h"
#include "model/engine/qm_params.h"
#include "model/engine/qm_reader.h"
#include "model/engine/qm_warning.h"

namespace qm_interface_read_detail {

// Longest path taken from an 8-bit text.
constexpr int kPathMax = 300;

// Converts an 8-bit path in the system code page to wide text. A null path gives empty text, so
// the narrow entry points hand their wide counterparts an empty string and never null.
std::wstring widePath(const char* path)
{
    if (!path)
        return std::wstring();
    wchar_t buffer[kPathMax + 1] = {};
    int n = MultiByteToWideChar(CP_ACP, 0, path, -1, buffer, kPathMax + 1);
    // The length -1 makes n count the terminating NUL: "ab" gives n = 3. A result of 0, or one
    // that fills the buffer, puts the terminator in the last cell, so the returned text ends
    // inside the buffer.
    buffer[n > 0 && n <= kPathMax ? n : kPathMax] = 0;
    return buffer;
}

pyrrin_datatype* newModel()
{
    auto* m = static_cast<pyrrin_datatype*>(calloc(1, sizeof(pyrrin_datatype)));
    if (m)
        qm_model_init(m);
    return m;
}

// The order matters: qm_model_release goes through qm_model_clear, which writes the mark again, so
// the mark can only be zeroed after it.
void freeModel(pyrrin_datatype* m)
{
    qm_model_release(m);
    m->mark = 0;
    free(m);
}

// Hands out a model read with result rc, or frees it.
qm_handle finish(pyrrin_datatype* m, int rc, int16_t* error)
{
    if (rc == 0) {
        // Overrides the 1 that qm_model_set_defaults gives this field, so every model handed out
        // starts with 0.
        m->connection_pen = 0;
        if (qm_model_set_param_defaults(m) < 0)
            rc = -2;
    }
    if (error)
        *error = static_cast<int16_t>(rc);
    if (rc != 0) {
        freeModel(m);
        return nullptr;
    }
    return m;
}

} // namespace qm_interface_read_detail

qm_handle qm_readw(HWND owner, const wchar_t* path, int16_t* error)
{
    using namespace qm_interface_read_detail;
    pyrrin_datatype* m = newModel();
    if (!m) {
        if (error)
            *error = -2;
        return nullptr;
    }
    return finish(m, qm_open_model_file(owner, m, path, 1), error);
}

qm_handle qm_read(HWND owner, const char* path, int16_t* error)
{
    std::wstring wide = qm_interface_read_detail::widePath(path);
    return qm_readw(owner, wide.c_str(), error);
}

qm_handle qm_read_streambuf(HWND owner, const void* bytes, int32_t length, int16_t* error)
{
    using namespace qm_interface_read_detail;
    qb_file_handle file = qbreadstreambuf(bytes, length);
    if (file < 0) {
        if (error)
            *error = -3;
        return nullptr;
    }
    pyrrin_datatype* m = newModel();
    int rc = m ? qm_read_model(owner, m, file, 1) : -2;
    // The file is released whether or not a model could be allocated, and before finish decides
    // what happens to the model.
    qbreleasefile(file);
    if (!m) {
        if (error)
            *error = -2;
        return nullptr;
    }
    return finish(m, rc, error);
}

void* qm_read_to_streambufw(HWND owner, const wchar_t* path, int32_t* length)
{
    // Set first, so each failure path leaves the length at 0.
    if (length)
        *length = 0;
    qb_file_handle file = qbreadstreamw(path);
    if (file < 0) {
        std::wstring text = L"Cannot open file\r\n";
        text += path ? path : L"";
        qm_msgw(owner, text.c_str());
        return nullptr;
    }
    int32_t n = 0;
    void* buffer = qbcreatestreambuf(file, &n);
    qbreleasefile(file);
    if (buffer && length)
        *length = n;
    return buffer;
}

void* qm_read_to_streambuf(HWND owner, const char* path, int32_t* length)
{
    std::wstring wide = qm_interface_read_detail::widePath(path);
    return qm_read_to_streambufw(owner, wide.c_str(), length);
}

// Buffers from qm_read_to_streambuf and its wide form belong to the caller and come back here.
void qm_release_streambuf(void* buffer)
{
    qbreleaseatt(buffer);
}

void qm_release(qm_handle h)
{
    // A handle that qm_checked turns into null is ignored.
    if (pyrrin_datatype* m = qm_checked(h))
        qm_interface_read_detail::freeModel(m);
}
