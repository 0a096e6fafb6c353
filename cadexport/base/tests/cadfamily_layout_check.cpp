// The family records' layouts are asserted in their header; compiling it in
// the shipped tree checks them at its pointer size.
#include "base/cadfamily_records.h"
