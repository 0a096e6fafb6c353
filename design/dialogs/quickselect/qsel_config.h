// A product configuration owned by a scope, for the quick selections'
// working copies.
#pragma once

#include "config/qpcexe_record.h"

class QselScopedConfig {
public:
    QselScopedConfig() { qpcexe_init(&c_); }
    ~QselScopedConfig() { qpcexe_release(&c_); }
    QselScopedConfig(const QselScopedConfig&) = delete;
    QselScopedConfig& operator=(const QselScopedConfig&) = delete;
    qpcexetype* get() { return &c_; }

private:
    qpcexetype c_;
};
