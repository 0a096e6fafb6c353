/*
 * Moves single attributes between database records and plain C++ values, with the attribute number
 * choosing the stored width when a number is written. The getters don't consult that numbering:
 * each reads with the type in its own signature, so a caller must pick the one that matches the
 * attribute. Absent attributes come back as a default, an empty text or a nonzero result. Writers
 * take the record by address, so callers should go on with the pointer as it stands after the
 * call.
 */
#include <cmath>
#include <cstring>

#include "database/velda.h"
#include "ord_file.h"

namespace ord_file_att_detail {

// Value types follow from the attribute number.
int type_of(int attr)
{
    // Only the last three digits count: 1206 gives 206, a 32-bit integer.
    int m = attr % 1000;
    if (m >= 100 && m < 200)
        return 16;
    if (m >= 200 && m < 250)
        return 32;
    if (m >= 300 && m < 400)
        return 'f';
    if (m >= 400 && m < 450)
        return 'd';
    // Numbers outside these ranges give 0, which ord_att_put_value writes as a double, just like
    // 'd'.
    return 0;
}

} // namespace ord_file_att_detail

void ord_att_put_text(qb_file_handle db, qb_record** rec, int attr, const char* text)
{
    // Null and empty text both remove the attribute, so an emptied field leaves no earlier text in
    // the record.
    size_t n = text ? std::strlen(text) : 0;
    if (n == 0)
        qbremoveatt(db, rec, static_cast<qb_attribute_id>(attr));
    else
        qbinsertatt(db, rec, static_cast<qb_attribute_id>(attr), text, static_cast<uint16_t>(n));
}

void ord_att_put_value(qb_file_handle db, qb_record** rec, int attr, double value)
{
    auto id = static_cast<qb_attribute_id>(attr);
    switch (ord_file_att_detail::type_of(attr)) {
    case 16: {
        // The cast drops any fraction (2.9 is stored as 2), and the value must already lie within
        // the range of the target type.
        int16_t v = static_cast<int16_t>(value);
        qbinsertatt(db, rec, id, &v, 1);
        break;
    }
    case 32: {
        int32_t v = static_cast<int32_t>(value);
        qbinsertatt(db, rec, id, &v, 1);
        break;
    }
    case 'f': {
        float v = static_cast<float>(value);
        qbinsertatt(db, rec, id, &v, 1);
        break;
    }
    default:
        qbinsertatt(db, rec, id, &value, 1);
        break;
    }
}

void ord_att_put_item(qb_file_handle db, qb_record** rec, int attr, const void* item)
{
    qbinsertatt(db, rec, static_cast<qb_attribute_id>(attr), item, 1);
}

int ord_att_get_item(qb_file_handle db, const qb_record* rec, int attr, void* out)
{
    // Exactly four bytes are cleared and requested, so out must have room for four whatever the
    // item is.
    std::memset(out, 0, 4);
    return qbcopyatt(db, rec, static_cast<qb_attribute_id>(attr), nullptr, out, 4) ? 0 : -1;
}

namespace ord_file_att_detail {

template <typename T>
T get_value(qb_file_handle db, const qb_record* rec, int attr, T def)
{
    T v{};
    return qbcopyatt(db, rec, static_cast<qb_attribute_id>(attr), nullptr, &v, sizeof v) ? v : def;
}

template <typename T>
int read_number(qb_file_handle db, const qb_record* rec, int attr, T* out)
{
    T v{};
    if (!qbcopyatt(db, rec, static_cast<qb_attribute_id>(attr), nullptr, &v, sizeof v))
        return -1;
    // Tested before out is written, so a refused number leaves the caller's value alone.
    if (!std::isfinite(v))
        return 1;
    *out = v;
    return 0;
}

} // namespace ord_file_att_detail

int32_t ord_att_get_i32(qb_file_handle db, const qb_record* rec, int attr, int32_t def)
{
    return ord_file_att_detail::get_value(db, rec, attr, def);
}

int16_t ord_att_get_i16(qb_file_handle db, const qb_record* rec, int attr, int16_t def)
{
    return ord_file_att_detail::get_value(db, rec, attr, def);
}

int ord_att_read_f32(qb_file_handle db, const qb_record* rec, int attr, float* out)
{
    return ord_file_att_detail::read_number(db, rec, attr, out);
}

int ord_att_read_f64(qb_file_handle db, const qb_record* rec, int attr, double* out)
{
    return ord_file_att_detail::read_number(db, rec, attr, out);
}

float ord_att_get_f32(qb_file_handle db, const qb_record* rec, int attr, float def)
{
    // def serves as the output too: it is overwritten only by a good read, so both -1 and 1 return
    // the default.
    ord_att_read_f32(db, rec, attr, &def);
    return def;
}

double ord_att_get_f64(qb_file_handle db, const qb_record* rec, int attr, double def)
{
    ord_att_read_f64(db, rec, attr, &def);
    return def;
}

void ord_att_get_text(qb_file_handle db, const qb_record* rec, int attr, char* buffer, int size)
{
    // The whole field is cleared so that nothing of an earlier text stays
    // behind the terminator.
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (!qbcopyatt(db, rec, static_cast<qb_attribute_id>(attr), nullptr, buffer, static_cast<short>(size)))
        buffer[0] = '\0';
}

void ord_att_get_wide(qb_file_handle db, const qb_record* rec, int older, int attr, wchar_t* buffer, int bytes)
{
    std::memset(buffer, 0, static_cast<size_t>(bytes));
    // The size is in bytes, not characters. attr is tried first, and older is the fallback, with 0
    // meaning there is none.
    if (qbcopywsz(db, rec, static_cast<qb_attribute_id>(attr), buffer, static_cast<short>(bytes), -1))
        return;
    buffer[0] = L'\0';
    if (older == 0 || !qbcopywsz(db, rec, static_cast<qb_attribute_id>(older), buffer, static_cast<short>(bytes), -1))
        buffer[0] = L'\0';
}
