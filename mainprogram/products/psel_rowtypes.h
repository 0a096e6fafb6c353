// Owners of an order row and of a product configuration for the scope of a
// command (both are large and hold heap data of their own).
#pragma once

#include <memory>

#include "config/qpcexe_record.h"
#include "ord_row.h"
#include "ord_types.h"

class psel_rowbuf {
public:
    psel_rowbuf() : row_(new ord_rowtype()) { ord_row_init(row_.get()); }
    ~psel_rowbuf() { ord_row_release(row_.get()); }
    psel_rowbuf(const psel_rowbuf&) = delete;
    psel_rowbuf& operator=(const psel_rowbuf&) = delete;
    ord_rowtype* get() const { return row_.get(); }
    ord_rowtype* operator->() const { return row_.get(); }

private:
    std::unique_ptr<ord_rowtype> row_;
};

class psel_configbuf {
public:
    psel_configbuf() : config_(new qpcexetype()) { qpcexe_init(config_.get()); }
    ~psel_configbuf() { qpcexe_release(config_.get()); }
    psel_configbuf(const psel_configbuf&) = delete;
    psel_configbuf& operator=(const psel_configbuf&) = delete;
    qpcexetype* get() const { return config_.get(); }
    qpcexetype* operator->() const { return config_.get(); }

private:
    std::unique_ptr<qpcexetype> config_;
};
